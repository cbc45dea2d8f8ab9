#pragma once
// What differs between window systems, behind one interface: finding the
// display at start-up and saying why it could not be opened, watching the
// connection so that the game ends cleanly when the desktop goes, the parts of
// a window uncovered while a handler runs, the caption's buttons, who places
// the windows, and what a wait reads so that the desktop keeps taking the game
// for alive. One backend per window system, each in a folder of its own
// (x11/, wayland/, windows/), listed by the build; the one in use is chosen at
// start-up from the platform Qt runs on. Qt-facing; used by the layer only.

#include <QRegion>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vcl {

class QtBackend {
public:
    virtual ~QtBackend() = default;

    // Before Qt starts.
    // The Qt platform plugin that reaches this window system ("xcb" ...); a
    // platform whose name begins so is served by this backend.
    virtual const char* Platform() const = 0;
    // The variable that names this window system's display, for the line said
    // when no display is named at all; null where there is always one.
    virtual const char* DisplayVariable() const { return nullptr; }
    // Whether the environment or the command line names a display of this
    // window system: the first backend listed that finds one is used.
    virtual bool FindsDisplay(int argc, char** argv) = 0;
    // What the program does for this window system before Qt connects to it.
    virtual void Prepare() {}
    // The one line that says why Qt could not start on this window system.
    virtual std::string CannotStart() const = 0;
    // Says a line that ends the start: on standard error, where a program
    // started from a desktop's menu has none, in a message box as well.
    virtual void Say(const std::string& line) const;

    // Once Qt runs.
    // Watches the connection to the display server, or the session: once it
    // has gone, the running wait or the next one ends the program.
    virtual void Watch() {}
    virtual void StopWatching() {}
    // The parts of the top-level window the window system reported uncovered
    // since the last call, in the window's own coordinates; the first call
    // starts the watch. Empty where the window system keeps covered windows'
    // pictures itself.
    virtual QRegion TakeExposed(QWidget* window);
    // Asks for a caption bar and a frame with no buttons on the top-level
    // window, where Qt's window flags alone leave the buttons to the window
    // manager. Called before each time the window is mapped.
    virtual void AskNoTitleButtons(QWidget* window);
    // Whether the window manager has said what frame it drew around the shown
    // top-level window. True where there is nothing to ask.
    virtual bool FrameReported(QWidget* window);
    // The frame the window system will draw around the top-level window, where
    // it is known before the window first shows (Windows derives it from the
    // window's styles); null where only the shown window tells.
    virtual QMargins FrameBeforeShow(QWidget* window);
    // The part of the window's outer frame, as the window system counts it, that
    // Qt's frame geometry leaves out (Windows' sizing border, invisible since
    // Windows 10 but still inside the window's rectangle); null elsewhere.
    virtual QMargins UncountedFrame(QWidget* window);
    // Whether Qt reaches the bitmap strikes of the classic fonts here; where it
    // does not, their outline look-alikes serve.
    virtual bool ReachesBitmapStrikes() const { return true; }
    // Whether the window system places each window itself, however the program asks.
    virtual bool PlacesWindows() const { return false; }
    // A short reading of the window system's messages during a wait, enough for
    // the desktop's liveness checks to be answered: user input and close
    // requests stay queued, timers do not run, and what else it delivers is
    // held by the wait's gate until the handler returns.
    virtual void ReadDuringWait();
};

// The backends this build has, in the order they are preferred at start-up.
const std::vector<std::unique_ptr<QtBackend>>& QtBackends();
// The backend serving the platform Qt runs on (or will, once started); where
// none serves it (offscreen, a platform no backend knows), one that reads the
// desktop as Qt does and knows nothing of its window system.
QtBackend& QtBackendInUse();

} // namespace vcl
