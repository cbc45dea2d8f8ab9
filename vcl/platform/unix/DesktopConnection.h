#pragma once
// The program's connection to its display server, as the connection watch
// sees it: a socket whose far end closing means the desktop has gone. The X11
// and Wayland backends each find it for their kind of display server.

#include <functional>
#include <string>

namespace vcl {

struct DesktopConnection {
    int fd = -1;
    // True once the connection can carry nothing more.
    std::function<bool()> broken;
    // The one line the game ends with when the server goes.
    std::string lost;
};

// Watches the connection from a thread of its own until QtStopWatchingConnection.
// The display server's end closing raises the waits' alarm: a sequence ends in
// its running wait. Between sequences Qt notices the loss itself and says so in
// a message of its own (then, on X, Xlib in two more lines); the first message
// over a broken connection ends the program in the same one line instead.
void QtWatchConnection(DesktopConnection connection);
void QtStopWatchingConnection();

} // namespace vcl
