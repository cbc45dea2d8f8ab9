#include "Desktop.h"

#include "System.h"
#include "Wayland.h"
#include "X11.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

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

// The X display Qt opens: the one named on the command line, as Qt reads it,
// or else DISPLAY's. Empty for DISPLAY's.
std::string xDisplay;

std::string XDisplayFromArguments(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-display" || argument == "--display")
            return argv[i + 1];
    }
    return {};
}

std::string DisplayName()
{
    if (!xDisplay.empty())
        return xDisplay;
    const QByteArray display = qgetenv("DISPLAY");
    return display.isEmpty() ? std::string("(DISPLAY is not set)") : display.toStdString();
}

// A Wayland session without an X server, where Qt is left to choose: it goes
// to Wayland, which needs a plugin Debian packs apart from Qt's own.
bool WaylandOnly()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && xDisplay.empty()
        && qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Where Qt looks for the plugin: a folder the environment names, then its own.
bool WaylandSupportInstalled()
{
    for (const QString& folder : {qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"),
                                  QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")}) {
        if (!folder.isEmpty() && !QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

[[noreturn]] void CannotStart()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (WaylandOnly() && !WaylandSupportInstalled())
        std::fprintf(stderr, "tyubelki: this Wayland session has no X server (DISPLAY is not set), and Qt's "
                             "Wayland support is not installed: install the package qt6-wayland\n");
    else if (WaylandOnly() || platform.startsWith("wayland"))
        std::fprintf(stderr, "tyubelki: cannot connect to the Wayland display %s: no compositor answers there\n",
                     qgetenv("WAYLAND_DISPLAY").constData());
    else if (platform.isEmpty() || platform.startsWith("xcb"))
        std::fprintf(stderr, "tyubelki: cannot connect to the display %s: no X server answers there "
                             "or it refused the connection\n", DisplayName().c_str());
    else
        std::fprintf(stderr, "tyubelki: cannot start the window system \"%s\"\n", platform.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt gives up on its window system: say which display could not be
    // reached, and end without the abort that follows a fatal message.
    if (type == QtFatalMsg)
        CannotStart();
    std::lock_guard lock(heldMutex);
    held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}

// The display server's end of the connection closing (the X server's, or the
// Wayland compositor's) wakes the watcher, which raises the waits' alarm: a
// sequence ends in its running wait. Between sequences Qt notices the loss
// itself and says so in a message of its own (then, on X, Xlib in two more
// lines); the first message over a broken connection ends the program in the
// same one line instead. The pipe wakes the watcher when the game ends.
struct Watch {
    std::thread thread;
    int stop[2] = {-1, -1};
    DesktopConnection connection;
};

// Qt may log from any of its threads while the game ends and the watch goes:
// the handler reads the watch, and the watch is taken down, under one lock.
std::mutex watchMutex;
Watch* watch = nullptr;
QtMessageHandler beforeWatch = nullptr; // kept for a message already on its way

void EndOnLostConnection(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageHandler forward;
    {
        std::lock_guard lock(watchMutex);
        if (watch && watch->connection.broken()) {
            std::fprintf(stderr, "%s\n", watch->connection.lost.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        forward = beforeWatch;
    }
    forward(type, context, text);
}

void WatchConnection(int connection, int stop, std::string line)
{
    pollfd fds[2] = {{connection, POLLRDHUP, 0}, {stop, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            // Interrupted, or short of memory for a moment: look again. Any
            // other failure says nothing of the display server, so the game goes on
            // unwatched, as Qt notices a loss between sequences by itself.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            if (errno == ENOMEM) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            return;
        }
        if (fds[1].revents || (fds[0].revents & POLLNVAL))
            return;
        if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR))
            break;
    }
    QtEndProcessInWait(line.c_str(), 1);
}

} // namespace

std::unique_ptr<QApplication> QtOpenDesktop(int& argc, char** argv)
{
    xDisplay = XDisplayFromArguments(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && xDisplay.empty() && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "tyubelki: no display to open the game's window on "
                             "(DISPLAY is not set); start it from a desktop session\n");
        // As at every other failed start: nothing is set up that would need
        // tearing down, and a thread may be reading the font configuration.
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The game places its windows itself, which X11 allows and Wayland does
    // not; in a Wayland session it uses the session's X server as well. Qt
    // would otherwise try its Wayland plugin first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !WaylandOnly())
        qputenv("QT_QPA_PLATFORM", "xcb");
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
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

void QtWatchDesktop()
{
    if (watch)
        return;
#ifdef TYUBELKI_XCB
    std::optional<DesktopConnection> connection = QtXDesktopConnection(DisplayName());
    if (!connection)
        connection = QtWaylandDesktopConnection();
#else
    std::optional<DesktopConnection> connection = QtWaylandDesktopConnection();
#endif
    if (!connection)
        return;
    auto watching = std::make_unique<Watch>();
    if (pipe2(watching->stop, O_CLOEXEC) != 0)
        return;
    watching->connection = std::move(*connection);
    watching->thread = std::thread(WatchConnection, watching->connection.fd, watching->stop[0],
                                   watching->connection.lost);
    std::lock_guard lock(watchMutex);
    watch = watching.release();
    beforeWatch = qInstallMessageHandler(EndOnLostConnection);
}

void QtStopWatchingDesktop()
{
    std::unique_ptr<Watch> ending;
    {
        std::lock_guard lock(watchMutex);
        if (!watch)
            return;
        qInstallMessageHandler(beforeWatch);
        ending.reset(watch);
        watch = nullptr;
    }
    const char stop = 0;
    while (write(ending->stop[1], &stop, 1) < 0 && errno == EINTR) {
    }
    ending->thread.join();
    close(ending->stop[0]);
    close(ending->stop[1]);
}

const char* QtXDisplay() { return xDisplay.empty() ? nullptr : xDisplay.c_str(); }

} // namespace vcl
