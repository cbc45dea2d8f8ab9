/* What Windows itself says about one of the game's windows, for the tests that
 * run the game under Wine: a window is found by its exact caption among the
 * top-level windows.
 *
 *   winprobe window CAPTION
 *       prints the window's place and size as Windows keeps them (the outer
 *       frame, caption bar included), its client area, the frame and caption
 *       Windows' own metrics give a window of its styles at its DPI, and which title-bar
 *       styles it carries:
 *         outer LEFT TOP WIDTH HEIGHT
 *         client WIDTH HEIGHT
 *         frame LEFT TOP RIGHT BOTTOM
 *         styles caption sysmenu minimize maximize sizing   (those present)
 *   winprobe ping CAPTION TIMEOUT-MS
 *       sends the window WM_NULL as Windows' own hang check does and prints
 *       "answered MS" or "unanswered MS"; a thread that has read no message for
 *       five seconds is taken as hung at once (SMTO_ABORTIFHUNG).
 *   winprobe endsession CAPTION
 *       tells the program that owns the window that the session ends, as
 *       Windows does at log-off, to each top-level window of its thread, the
 *       hidden ones too: asks (WM_QUERYENDSESSION) and prints "query 1" if every
 *       window lets it end, or "query 0", then says it ends (WM_ENDSESSION),
 *       after which Windows would end the process; prints "ended" once the
 *       windows have taken that message (or their program has gone with it).
 *
 * Exits 0 when found (and answered), 1 when no such window, 2 on bad usage,
 * 3 when the ping went unanswered. Arguments come in as UTF-16 (wmain), so a
 * Cyrillic caption arrives whole. */

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static HWND find_window(const wchar_t *caption)
{
    HWND window = FindWindowW(NULL, caption);
    if (!window)
        fprintf(stderr, "winprobe: no top-level window with that caption\n");
    return window;
}

static int describe(HWND window)
{
    RECT outer, client, frame = {0, 0, 0, 0};
    const DWORD style = (DWORD)GetWindowLongPtrW(window, GWL_STYLE);
    const DWORD exstyle = (DWORD)GetWindowLongPtrW(window, GWL_EXSTYLE);
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    /* The frame of a window without a menu bar, from a client area of nothing,
     * at the window's own scale. */
    AdjustWindowRectExForDpi(&frame, style, FALSE, exstyle, GetDpiForWindow(window));
    printf("outer %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    printf("client %ld %ld\n", client.right, client.bottom);
    printf("frame %ld %ld %ld %ld\n", -frame.left, -frame.top, frame.right, frame.bottom);
    printf("styles%s%s%s%s%s\n", (style & WS_CAPTION) == WS_CAPTION ? " caption" : "",
           style & WS_SYSMENU ? " sysmenu" : "", style & WS_MINIMIZEBOX ? " minimize" : "",
           style & WS_MAXIMIZEBOX ? " maximize" : "", style & WS_THICKFRAME ? " sizing" : "");
    return 0;
}

static int ping(HWND window, UINT timeout)
{
    DWORD_PTR result = 0;
    const DWORD started = GetTickCount();
    const LRESULT answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeout,
                                                 &result);
    const DWORD took = GetTickCount() - started;
    printf("%s %lu\n", answered ? "answered" : "unanswered", (unsigned long)took);
    return answered ? 0 : 3;
}

/* The thread's top-level windows, as Windows tells each of them the session ends. */
struct windows {
    HWND list[64];
    int count;
};

static BOOL CALLBACK add_window(HWND window, LPARAM windows)
{
    struct windows *found = (struct windows *)windows;
    if (found->count < 64)
        found->list[found->count++] = window;
    return TRUE;
}

static int end_session(HWND window)
{
    struct windows all = {{0}, 0};
    EnumThreadWindows(GetWindowThreadProcessId(window, NULL), add_window, (LPARAM)&all);
    int may_end = 1;
    for (int i = 0; i < all.count && may_end; ++i) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(all.list[i], WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
        may_end = answer != 0;
    }
    printf("query %d\n", may_end);
    fflush(stdout);
    for (int i = 0; i < all.count; ++i) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(all.list[i], WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    printf("ended\n");
    return 0;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc == 3 && wcscmp(argv[1], L"window") == 0) {
        HWND window = find_window(argv[2]);
        return window ? describe(window) : 1;
    }
    if (argc == 4 && wcscmp(argv[1], L"ping") == 0) {
        HWND window = find_window(argv[2]);
        return window ? ping(window, (UINT)wcstoul(argv[3], NULL, 10)) : 1;
    }
    if (argc == 3 && wcscmp(argv[1], L"endsession") == 0) {
        HWND window = find_window(argv[2]);
        return window ? end_session(window) : 1;
    }
    fprintf(stderr, "usage: winprobe window CAPTION | ping CAPTION TIMEOUT-MS | endsession CAPTION\n");
    return 2;
}
