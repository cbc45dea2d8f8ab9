#pragma once
// What the window system reports about a form apart from the game's own
// doings: input that waited in the queue while a handler ran, and parts of the
// window that another window uncovered meanwhile.

#include <QRegion>

#include <functional>
#include <optional>

class QWidget;

namespace vcl {

// From now on, mouse, key, wheel, drag-and-drop and input-method input and
// close requests taken from the queue for the top-level window while it is
// hidden are dropped. Call
// it whenever the window is shown, once its controls are made; more calls are
// harmless.
void QtDropInputWhileHidden(QWidget* window);

// Marks for the next paint whatever part of the top-level window the window
// system reported uncovered since the last call. The first call starts the
// watch; a platform that keeps covered windows' pictures itself reports nothing.
void QtInvalidateExposed(QWidget* window);

// Whether the window system places each window itself, however the program
// asks (Wayland's compositors): it then puts another window over the main
// window only if the main window is still on the screen when the other first
// shows. The backend's answer, unless a test stands in for it (below).
bool QtCompositorPlacesWindows();

// From now on the top-level window counts as hidden for its input (dropped as
// for a hidden window), though it may stay on the screen a moment longer; false
// undoes it.
void QtSetLeaving(QWidget* window, bool leaving);

// Tests stand in for the window system's reports: the source gives the
// uncovered part of a window, in the window's own coordinates.
void QtSetExposureSource(std::function<QRegion(QWidget*)> source);
// ... and for a compositor that places windows itself (unset: as the platform is).
void QtSetCompositorPlacesWindows(std::optional<bool> places);

} // namespace vcl
