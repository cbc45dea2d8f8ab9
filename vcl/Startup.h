#pragma once
// What the program does at start-up for its speed, apart from the window
// system's own part (its backend's Prepare). Used by TApplication and the fonts.

namespace vcl {

// Lowers the timer slack the waits pay, where the system has one to lower.
void QtTuneTiming();

// Starts reading the system's font configuration on a thread of its own while
// the toolkit connects to the desktop. Called before the application object
// exists, and only then.
void QtStartFontConfiguration();
// Waits until that reading is done (at once if none was started).
void QtAwaitFontConfiguration();

} // namespace vcl
