#pragma once
// The program's hold on the desktop: opening the connection to the window
// system, and noticing when it goes away. Qt-facing; used by TApplication.

#include <memory>

class QApplication;

namespace vcl {

// Creates the Qt application. Where the window system cannot be reached, the
// program ends here with one line naming the display, and status 1.
std::unique_ptr<QApplication> QtOpenDesktop(int& argc, char** argv);

// Watches the connection to the display server, X's or the Wayland
// compositor's (nothing to watch on other platforms). Once the server has
// gone, the running wait, or the next one, ends the program with one line and
// status 1.
void QtWatchDesktop();
void QtStopWatchingDesktop();

// The X display Qt opened when it was named on the command line, else null
// (DISPLAY's): a second connection of the layer opens the same one.
const char* QtXDisplay();

} // namespace vcl
