#include "Desktop.h"

#include "AtSpi.h"
#include "Backend.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace vcl {

namespace {

// Qt's messages while the application starts, held back: where the start
// fails, Qt's own lines (a platform plugin to reinstall) would mislead.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;

// Ends the start with the line: nothing is set up that would need tearing
// down, and a thread may be reading the font configuration.
[[noreturn]] void EndStart(const QtBackend& backend, const std::string& line)
{
    backend.Say(line);
    std::_Exit(1);
}

// "(DISPLAY is not set)", "(neither DISPLAY nor WAYLAND_DISPLAY is set)".
std::string NoDisplayNamed()
{
    std::vector<std::string> variables;
    for (const std::unique_ptr<QtBackend>& backend : QtBackends())
        if (backend->DisplayVariable())
            variables.emplace_back(backend->DisplayVariable());
    if (variables.size() == 1)
        return "(" + variables.front() + " is not set)";
    std::string named = "(neither";
    for (std::size_t i = 0; i < variables.size(); ++i)
        named += (i == 0 ? " " : i + 1 == variables.size() ? " nor " : ", ") + variables[i];
    return named + " is set)";
}

// The application: every event passes here first, before Qt's own handling and
// before any filter, so that a screen reader's keys are the layer's to pass on
// (AtSpi.h) before Qt's bridge would.
class QtGameApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        return QtAtSpiTakeKey(receiver, event) || QApplication::notify(receiver, event);
    }
};

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt gives up on its window system: say which display could not be
    // reached, and end without the abort that follows a fatal message.
    if (type == QtFatalMsg) {
        const QtBackend& backend = QtBackendInUse();
        std::string line = backend.CannotStart();
        if (line.empty())
            line = "tyubelki: cannot start the window system \"" + qEnvironmentVariable("QT_QPA_PLATFORM").toStdString()
                + "\"";
        EndStart(backend, line);
    }
    std::lock_guard lock(heldMutex);
    held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}

} // namespace

std::unique_ptr<QApplication> QtOpenDesktop(int& argc, char** argv)
{
    // The game places its windows itself, which X11 allows and Wayland does
    // not: the backends are listed in that order of preference, and Qt, left
    // to itself, would choose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QtBackend* chosen = nullptr;
        for (const std::unique_ptr<QtBackend>& backend : QtBackends())
            if (backend->FindsDisplay(argc, argv)) {
                chosen = backend.get();
                break;
            }
        if (!chosen)
            EndStart(QtBackendInUse(), "tyubelki: no display to open the game's window on " + NoDisplayNamed()
                                           + "; start it from a desktop session");
        qputenv("QT_QPA_PLATFORM", chosen->Platform());
    }
    QtBackendInUse().Prepare();
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    std::unique_ptr<QApplication> application = std::make_unique<QtGameApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // Started after all: Qt's messages go out as they would have.
    std::lock_guard lock(heldMutex);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        previous(message.type, context, message.text);
    }
    held.clear();
    return application;
}

} // namespace vcl
