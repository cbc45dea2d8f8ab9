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

#include <cstdio>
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
            QtEndInSleep("", 0);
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

    QMargins FrameBeforeShow(QWidget* window) override
    {
        window->winId();
        return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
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
    std::unique_ptr<SessionEnd> m_sessionEnd;
};

} // namespace

std::unique_ptr<QtBackend> QtMakeWindowsBackend() { return std::make_unique<WindowsBackend>(); }

} // namespace vcl
