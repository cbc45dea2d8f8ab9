#pragma once
// The program's hold on the desktop: opening the connection to the window
// system the environment names, or saying in one line why it cannot. Watching
// the connection is the backend's (Backend.h). Qt-facing; used by TApplication.

#include <memory>

class QApplication;

namespace vcl {

// Creates the Qt application on the first window system whose display the
// environment or the command line names, unless QT_QPA_PLATFORM names the
// platform. Where no display is named or the window system cannot be reached,
// the program ends here with one line that says so, and status 1.
std::unique_ptr<QApplication> QtOpenDesktop(int& argc, char** argv);

} // namespace vcl
