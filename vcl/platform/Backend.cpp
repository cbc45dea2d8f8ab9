#include "Backend.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace vcl {

namespace {

// Offscreen, or on a platform no backend knows: nothing of the window system.
class QtPlainBackend : public QtBackend {
public:
    const char* Platform() const override { return ""; }
    bool FindsDisplay(int, char**) override { return false; }
    std::string CannotStart() const override { return {}; }
    // No window system to read: only queued calls (assistive technology's) run.
    // Not the event loop's round either, which on Windows runs timers whatever
    // it is asked, and with them the work put off till after the sequence.
    void ReadDuringWait() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
};

// The platform Qt runs on; while it starts, the one it was asked for.
QString RunningPlatform()
{
    return QGuiApplication::instance() ? QGuiApplication::platformName() : QString();
}

} // namespace

void QtBackend::Say(const std::string& line) const
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

QRegion QtBackend::TakeExposed(QWidget*) { return {}; }
void QtBackend::AskNoTitleButtons(QWidget*) {}
bool QtBackend::FrameReported(QWidget*) { return true; }
QMargins QtBackend::FrameBeforeShow(QWidget*) { return {}; }
QMargins QtBackend::UncountedFrame(QWidget*) { return {}; }

void QtBackend::ReadDuringWait()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
    // Input the reading passed over is taken only when the event loop is
    // woken; a handler that returns without anything new arriving would
    // otherwise leave it waiting.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

QtBackend& QtBackendInUse()
{
    static QtPlainBackend plain;
    // Asked at every frame and every few milliseconds of a wait: once Qt runs,
    // its platform does not change.
    static QtBackend* running = nullptr;
    if (running)
        return *running;
    QtBackend* serving = &plain;
    const QString runningOn = RunningPlatform();
    const QString platform = runningOn.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : runningOn;
    for (const std::unique_ptr<QtBackend>& backend : QtBackends())
        if (!platform.isEmpty() && platform.startsWith(QLatin1String(backend->Platform()))) {
            serving = backend.get();
            break;
        }
    if (!runningOn.isEmpty())
        running = serving;
    return *serving;
}

} // namespace vcl
