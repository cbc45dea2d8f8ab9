// While the game runs it holds a mutex of a known name, so that its installer and
// uninstaller (installer.nsi), which look for the name, ask the player to
// close the game before they replace or remove its files: Windows keeps the files
// of a running program locked. The name lies in the session's own namespace,
// where the installer, which runs for this player alone, looks; Windows releases
// the mutex with the process, however it ends. Made before anything else of the
// game runs, by this file's one object, and never closed. Only the game links
// this file (windows.cmake): a test program is no game to be closed.
#include <windows.h>

namespace {

[[maybe_unused]] const HANDLE runningMark = CreateMutexW(nullptr, FALSE, L"Local\\Tyubelki.Running");

} // namespace
