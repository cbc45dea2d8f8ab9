#include "DesktopConnection.h"

#include "System.h"

#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vcl {

namespace {

// The pipe wakes the watcher when the game ends.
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

void QtWatchConnection(DesktopConnection connection)
{
    if (watch)
        return;
    auto watching = std::make_unique<Watch>();
    if (pipe2(watching->stop, O_CLOEXEC) != 0)
        return;
    watching->connection = std::move(connection);
    watching->thread = std::thread(WatchConnection, watching->connection.fd, watching->stop[0],
                                   watching->connection.lost);
    std::lock_guard lock(watchMutex);
    watch = watching.release();
    beforeWatch = qInstallMessageHandler(EndOnLostConnection);
}

void QtStopWatchingConnection()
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

} // namespace vcl
