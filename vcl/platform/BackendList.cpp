// The backends a build has, from the list its CMakeLists.txt wrote
// (Backends.inc: one TYUBELKI_BACKEND(Name) line a window system, in the order
// they are preferred). Compiled once per list: the game's in vcl/, a test's
// with a window system of its own beside it.

#include "Backend.h"

namespace vcl {

#define TYUBELKI_BACKEND(name) std::unique_ptr<QtBackend> QtMake##name##Backend();
#include "Backends.inc"
#undef TYUBELKI_BACKEND

const std::vector<std::unique_ptr<QtBackend>>& QtBackends()
{
    static const std::vector<std::unique_ptr<QtBackend>> backends = [] {
        std::vector<std::unique_ptr<QtBackend>> made;
#define TYUBELKI_BACKEND(name) made.push_back(QtMake##name##Backend());
#include "Backends.inc"
#undef TYUBELKI_BACKEND
        return made;
    }();
    return backends;
}

} // namespace vcl
