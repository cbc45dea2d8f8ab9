#pragma once
// The run-time basics the game leans on: text, chance and waiting.
// Every wait and every random draw of the game goes through here, so a test
// can put the game on a virtual clock and pin the draws.

#include <QString>
#include <functional>

namespace vcl {

using String = QString;

// Seeds the generator from the time of day. Called once, at start-up.
void Randomize();
// A whole number drawn uniformly from 0 .. n-1 (n > 0).
int Random(int n);
// Blocks the calling thread for ms milliseconds. Nothing is painted and no
// input is handled meanwhile: input waits in the queue until the handler ends;
// only the wait service (below) runs.
void Sleep(int ms);
// The desktop's warning sound, for refused keys.
void Beep();

// Ends the process from inside the running wait, or from the next one: the
// line (if any) goes to standard error and the process exits with the status, at once,
// tearing nothing down. Safe to call from any thread; the layer calls it when
// the desktop has gone away, so that a sequence does not play on for seconds
// to a screen nobody sees.
void QtEndProcessInWait(const char* line, int status);

// What the desktop needs done while a wait blocks the program (answering the
// window manager's liveness pings). The window system's part of the layer sets
// it; a real wait calls it every few milliseconds, and only while more time
// remains than the service has lately taken, so that a wait ends late by no
// more than a call that costs more than its recent ones. The service does one
// round of work a call. Empty, a wait only blocks.
void SetWaitService(std::function<void()> service);
// True while a wait runs that service, the only time anything from outside
// reaches the program inside a sequence: what acts on the game then must wait.
bool QtInWaitService();

// Seams for tests. An empty function restores the real behaviour.
void SetSleepHook(std::function<void(int ms)> hook);
void SetRandomHook(std::function<int(int n)> hook);
void SetBeepHook(std::function<void()> hook);

} // namespace vcl
