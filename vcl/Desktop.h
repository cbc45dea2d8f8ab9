#pragma once
// The program's hold on the desktop: opening the connection to the window
// system, and noticing when it goes away. Qt-facing; used by TApplication.

#include <memory>

class QApplication;

namespace vcl {

// Creates the Qt application on the first window system whose display the
// environment or the command line names, unless QT_QPA_PLATFORM names the
// platform. Where no display is named or the window system cannot be reached,
// the program ends here with one line that says so, and status 1.
std::unique_ptr<QApplication> QtOpenDesktop(int& argc, char** argv);

// Watches what the window system in use lets the game notice of the desktop
// going: the connection to the X server or the Wayland compositor closing,
// Windows' session ending. Once it has gone, the running wait, or the next
// one, ends the program.
void QtWatchDesktop();
void QtStopWatchingDesktop();

} // namespace vcl
