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

// The session ends (log-off, shut-down): Windows ends the process soon after
// this message is answered, and the game keeps nothing between runs. Between
// sequences the game ends as through its close box; during one, the running
// wait ends the process, so that the sequence does not play on.
class SessionEnd : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_ENDSESSION || !msg->wParam)
            return false;
        if (QtInWaitService())
            QtEndProcessInWait("", 0);
        else
            QCoreApplication::exit(0);
        return false;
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
        // border included, beside the part Qt counts.
        const HWND hwnd = reinterpret_cast<HWND>(handle->winId());
        RECT whole{0, 0, 0, 0};
        if (!AdjustWindowRectEx(&whole, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                                static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE))))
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
    // (the system's own liveness probes, the session's end, a screen reader's
    // questions); input, paints, timers and Qt's posted work stay queued, in
    // order, for the event loop once the handler returns.
    void ReadDuringWait() override
    {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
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

    std::unique_ptr<SessionEnd> m_sessionEnd;
};

} // namespace

std::unique_ptr<QtBackend> QtMakeWindowsBackend() { return std::make_unique<WindowsBackend>(); }

} // namespace vcl
