// The Windows backend. Windows draws the caption and the frame the window
// styles ask for (Qt turns the layer's window flags into exactly those styles)
// and puts each window where the program places it; what is left to the layer
// is keeping the game alive in Windows' eyes during a sequence, ending cleanly
// with the session, and saying a failed start where a player sees it.

#include "Backend.h"
#include "System.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <windows.h>

namespace vcl {

namespace {

// The session ends (log-off, shut-down, restart). Windows asks each top-level
// window first (WM_QUERYENDSESSION): the game keeps nothing between runs, so it
// may always end. Then it says so (WM_ENDSESSION) and ends the process soon
// after the answer. Qt 6.4 would quit there itself, sending every visible
// window a close: the game's close handlers would run inside the session's end
// (a side window's takes the player back to the table, which shows again), and
// during a sequence inside the running wait. The game ends its own way, and Qt
// sees neither message: between sequences as through the main window's close
// box, the event loop ending once the message is answered; during one, at the
// running wait, so that the sequence does not play on.
class SessionEnd : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr* result) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        switch (msg->message) {
        case WM_QUERYENDSESSION:
            *result = TRUE;
            return true;
        case WM_ENDSESSION:
            // Sent to each top-level window, the game's hidden ones too: the
            // first one ends it, the others find it ending.
            if (msg->wParam) {
                if (QtInWaitService())
                    QtEndProcessInWait("", 0);
                else
                    QCoreApplication::exit(0);
            }
            *result = 0;
            return true;
        default:
            return false;
        }
    }
};

class WindowsBackend : public QtBackend {
public:
    const char* Platform() const override { return "windows"; }
    bool FindsDisplay(int, char**) override { return true; }

    std::string CannotStart() const override
    {
        return "tyubelki: Qt's Windows support did not start: reinstall the game (platforms\\qwindows.dll "
               "belongs beside tyubelki.exe)";
    }

    // A program started from the Start menu has no console: the line goes to
    // a message box too.
    void Say(const std::string& line) const override
    {
        QtBackend::Say(line);
        const std::wstring text = QString::fromStdString(line).toStdWString();
        MessageBoxW(nullptr, text.c_str(), L"Тюбельки", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }

    void Watch() override
    {
        if (!m_sessionEnd) {
            m_sessionEnd = std::make_unique<SessionEnd>();
            QCoreApplication::instance()->installNativeEventFilter(m_sessionEnd.get());
        }
    }

    void StopWatching() override
    {
        if (m_sessionEnd && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(m_sessionEnd.get());
        m_sessionEnd.reset();
    }

    // Qt asks Windows for a bitmap font by the strike's cell height as if it
    // were the character height, and gets the next strike up: "MS Sans Serif"
    // of 8 points comes out at 10, too wide for the layout. Microsoft Sans Serif,
    // drawn to the same widths, serves at every size.
    bool ReachesBitmapStrikes() const override { return false; }

    QMargins FrameBeforeShow(QWidget* window) override { return Made(window)->frameMargins(); }

    QMargins UncountedFrame(QWidget* window) override
    {
        QWindow* handle = Made(window);
        // The whole frame Windows gives a window of these styles, the sizing
        // border included, beside the part Qt counts. The frame's widths follow
        // the scale of the monitor the window is on, which may not be the
        // system's (a second monitor, a scale changed without signing out):
        // they are asked for the window's own.
        const HWND hwnd = reinterpret_cast<HWND>(handle->winId());
        RECT whole{0, 0, 0, 0};
        if (!AdjustWindowRectExForDpi(&whole, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                                      static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)),
                                      GetDpiForWindow(hwnd)))
            return {};
        const qreal ratio = handle->devicePixelRatio();
        const QMargins counted = handle->frameMargins();
        const auto beyond = [ratio](long pixels, int qt) { return std::max(0, qRound(pixels / ratio) - qt); };
        return QMargins(beyond(-whole.left, counted.left()), beyond(-whole.top, counted.top()),
                        beyond(whole.right, counted.right()), beyond(whole.bottom, counted.bottom()));
    }

    // Windows takes a window whose thread has not looked at its messages for
    // five seconds for hung, and ghosts it as "Not Responding". Looking at the
    // queue is enough, and it runs what other programs send the game meanwhile
    // (the system's own liveness probes, the session's end). A screen reader's
    // questions come another way: UI Automation reaches Qt's provider through
    // COM, whose calls into this thread's apartment are messages posted to
    // COM's own hidden window; those, and nothing else posted, are dispatched
    // too, so that Narrator or NVDA is answered during a shuffle, by the same
    // rules the layer keeps for them on Linux. Input, paints, timers and Qt's
    // posted work stay queued, in order, for the event loop once the handler
    // returns.
    void ReadDuringWait() override
    {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const HWND apartment = ApartmentWindow();
        // A screen reader walking the table asks one question per message:
        // a bounded number per reading keeps the wait on time.
        for (int call = 0; apartment && call < kApartmentCallsPerReading; ++call) {
            if (!PeekMessageW(&msg, apartment, 0, 0, PM_REMOVE))
                break;
            DispatchMessageW(&msg);
        }
    }

private:
    // The window as Windows holds it, made now. Windows seldom refuses one (its
    // desktop out of room, a desktop still being made); then nothing of the game
    // can show, and it says so and ends rather than running on unseen.
    QWindow* Made(QWidget* window) const
    {
        window->winId();
        QWindow* handle = window->windowHandle();
        if (handle && handle->handle())
            return handle;
        Say("tyubelki: Windows did not make the game's window");
        std::_Exit(1);
    }

    // COM's window for calls into this thread's apartment (its class name is
    // COM's, "OleMainThreadWndClass", the same on Windows and in Wine): a
    // message-only window, made when the apartment first takes a call from
    // outside, and kept as long as the apartment lives.
    HWND ApartmentWindow()
    {
        if (m_apartment && IsWindow(m_apartment))
            return m_apartment;
        m_apartment = nullptr;
        const DWORD thread = GetCurrentThreadId();
        for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"OleMainThreadWndClass", nullptr); window;
             window = FindWindowExW(HWND_MESSAGE, window, L"OleMainThreadWndClass", nullptr)) {
            if (GetWindowThreadProcessId(window, nullptr) == thread) {
                m_apartment = window;
                break;
            }
        }
        return m_apartment;
    }

    static constexpr int kApartmentCallsPerReading = 16;

    std::unique_ptr<SessionEnd> m_sessionEnd;
    HWND m_apartment = nullptr;
};

} // namespace

std::unique_ptr<QtBackend> QtMakeWindowsBackend() { return std::make_unique<WindowsBackend>(); }

} // namespace vcl
