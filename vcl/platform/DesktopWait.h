#pragma once
// What the desktop is owed while a sequence waits: its liveness pings are
// answered at once, and nothing else of the program acts before the handler
// returns. Qt-facing; used by TApplication and by whatever the layer puts off.

#include <functional>

class QObject;

namespace vcl {

// From now on every real wait lets the window system's connection be read at
// short intervals: a window manager's ping is answered there and then, while
// input and close requests stay queued in order, and everything else the
// window system reports meanwhile (uncovered areas, moves, focus changes) is
// held and handed over only once the handler has returned. Queued calls do
// run there: assistive technology's questions come that way, and are answered.
void QtServeDesktopDuringWaits();

// Puts work off until the running sequence has ended: the event loop runs it
// ms milliseconds later (0: as soon as it turns), on a timer that context owns,
// so that work for a window or control gone meanwhile goes with it. A wait
// runs no timer, whereas it runs every queued call: the layer defers nothing
// of its own with one (QTimer::singleShot(0, ...) is one).
void QtAfterSequence(QObject* context, int ms, std::function<void()> deed);

} // namespace vcl
