// The Wayland backend: the compositor places the windows, and the layer
// watches Qt's connection to it.

#include "Backend.h"
#include "unix/DesktopConnection.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>

#include <cstring>
#include <memory>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace vcl {

namespace {

QByteArray DisplayName() { return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")).toLocal8Bit(); }

// Where the compositor listens, as libwayland finds it.
QByteArray CompositorSocket(const QByteArray& display)
{
    if (display.startsWith('/'))
        return display;
    return qgetenv("XDG_RUNTIME_DIR") + '/' + display;
}

bool HungUp(int fd)
{
    pollfd watched{fd, POLLRDHUP, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// Qt's Wayland plugin, which Debian packs apart from Qt's own: where Qt looks
// for it, a folder the environment names, then its own.
bool WaylandSupportInstalled()
{
    for (const QString& folder : {qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"),
                                  QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")}) {
        if (!folder.isEmpty() && !QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Qt 6.4 gives no public access to its Wayland connection, but the connection
// is a socket of this process whose far end is the compositor's: it is the
// one whose peer is the compositor's socket file.
std::optional<DesktopConnection> QtCompositorConnection()
{
    const QByteArray display = DisplayName();
    const QByteArray path = CompositorSocket(display);
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        const int fd = name.toInt();
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
            continue;
        if (length <= offsetof(sockaddr_un, sun_path)
            || std::strncmp(peer.sun_path, path.constData(), sizeof peer.sun_path) != 0)
            continue;
        return DesktopConnection{fd, [fd] { return HungUp(fd); },
                                 "tyubelki: the Wayland display " + display.toStdString()
                                     + " has gone away; the game ends"};
    }
    return std::nullopt;
}

class WaylandBackend : public QtBackend {
public:
    const char* Platform() const override { return "wayland"; }
    const char* DisplayVariable() const override { return "WAYLAND_DISPLAY"; }
    bool FindsDisplay(int, char**) override { return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }

    std::string CannotStart() const override
    {
        if (!WaylandSupportInstalled())
            return "tyubelki: cannot open the Wayland display " + DisplayName().toStdString()
                + ": Qt's Wayland support is not installed: install the package qt6-wayland";
        return "tyubelki: cannot connect to the Wayland display " + DisplayName().toStdString()
            + ": no compositor answers there";
    }

    void Watch() override
    {
        if (std::optional<DesktopConnection> connection = QtCompositorConnection())
            QtWatchConnection(std::move(*connection));
    }

    void StopWatching() override { QtStopWatchingConnection(); }

    // Wayland lets no program place its windows: the compositor puts another
    // window over the main window only if the main window is still on the
    // screen when the other first shows.
    bool PlacesWindows() const override { return true; }
};

} // namespace

std::unique_ptr<QtBackend> QtMakeWaylandBackend() { return std::make_unique<WaylandBackend>(); }

} // namespace vcl
