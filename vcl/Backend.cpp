#include "Backend.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace vcl {

// The factories of the backends the build lists (Backends.inc, written by CMake).
#define TYUBELKI_BACKEND(name) std::unique_ptr<QtBackend> QtMake##name##Backend();
#include "Backends.inc"
#undef TYUBELKI_BACKEND

namespace {

// Offscreen, or on a platform no backend knows: nothing of the window system.
class QtPlainBackend : public QtBackend {
public:
    const char* Platform() const override { return ""; }
    bool FindsDisplay(int, char**) override { return false; }
    std::string CannotStart() const override { return {}; }
};

QString RequestedPlatform()
{
    if (QGuiApplication::instance())
        return QGuiApplication::platformName();
    return qEnvironmentVariable("QT_QPA_PLATFORM");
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

const std::vector<QtBackend*>& QtBackends()
{
    static const std::vector<QtBackend*> backends = [] {
        std::vector<QtBackend*> made;
#define TYUBELKI_BACKEND(name) made.push_back(QtMake##name##Backend().release());
#include "Backends.inc"
#undef TYUBELKI_BACKEND
        return made;
    }();
    return backends;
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
    const QString platform = RequestedPlatform();
    for (QtBackend* backend : QtBackends())
        if (!platform.isEmpty() && platform.startsWith(QLatin1String(backend->Platform()))) {
            serving = backend;
            break;
        }
    if (QGuiApplication::instance())
        running = serving;
    return *serving;
}

} // namespace vcl
