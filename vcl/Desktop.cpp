#include "Desktop.h"

#include "System.h"

#include <QApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

std::string DisplayName()
{
    const QByteArray display = qgetenv("DISPLAY");
    return display.isEmpty() ? std::string("(DISPLAY is not set)") : display.toStdString();
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt gives up on its window system: say which display could not be
        // reached, and end without the abort that follows a fatal message.
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (platform.isEmpty() || platform.startsWith("xcb"))
            std::fprintf(stderr, "tyubelki: cannot connect to the display %s: no X server answers there "
                                 "or it refused the connection\n", DisplayName().c_str());
        else
            std::fprintf(stderr, "tyubelki: cannot start the window system \"%s\"\n", platform.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::lock_guard lock(heldMutex);
    held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}

// The X server's end of the connection closing wakes the watcher, which
// raises the waits' alarm: a sequence ends in its running wait. Between
// sequences Qt notices the loss itself and says so in a message (then Xlib in
// two more lines); the first message over a broken connection ends the
// program in the same one line instead. The pipe wakes the watcher when the
// game ends.
struct Watch {
    std::thread thread;
    int stop[2] = {-1, -1};
    xcb_connection_t* connection = nullptr;
    QtMessageHandler previous = nullptr;
    std::string lost;
};
Watch* watch = nullptr;

void EndOnLostConnection(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (xcb_connection_has_error(watch->connection)) {
        std::fprintf(stderr, "%s\n", watch->lost.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    watch->previous(type, context, text);
}

void WatchConnection(int connection, int stop, std::string line)
{
    pollfd fds[2] = {{connection, POLLRDHUP, 0}, {stop, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (fds[1].revents || (fds[0].revents & POLLNVAL))
        return;
    QtEndInSleep(line.c_str(), 1);
}

} // namespace

std::unique_ptr<QApplication> QtOpenDesktop(int& argc, char** argv)
{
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
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (watch || !x11 || !x11->connection())
        return;
    watch = new Watch;
    if (pipe2(watch->stop, O_CLOEXEC) != 0) {
        delete watch;
        watch = nullptr;
        return;
    }
    watch->connection = x11->connection();
    watch->lost = "tyubelki: the display " + DisplayName() + " has gone away; the game ends";
    watch->previous = qInstallMessageHandler(EndOnLostConnection);
    watch->thread = std::thread(WatchConnection, xcb_get_file_descriptor(watch->connection), watch->stop[0],
                                watch->lost);
}

void QtStopWatchingDesktop()
{
    if (!watch)
        return;
    qInstallMessageHandler(watch->previous);
    const char stop = 0;
    while (write(watch->stop[1], &stop, 1) < 0 && errno == EINTR) {
    }
    watch->thread.join();
    close(watch->stop[0]);
    close(watch->stop[1]);
    delete watch;
    watch = nullptr;
}

} // namespace vcl
