#include "Startup.h"

#include <thread>

#ifdef __linux__
#include <dlfcn.h>
#include <sys/prctl.h>
#endif

namespace vcl {

namespace {

std::thread& FontConfiguration()
{
    static std::thread reader;
    return reader;
}

} // namespace

void QtTuneTiming()
{
#ifdef __linux__
    // Sleep overshoots by the timer slack (50 us by default) at every wait; the
    // shuffle waits 80 times in a fraction of a second.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

void QtStartFontConfiguration()
{
#ifdef __linux__
    // The first font anybody asks for makes fontconfig read its whole configuration,
    // dozens of XML files: about 27 million instructions, which would follow the
    // connection to the desktop. Nothing needs the font configuration while Qt
    // connects, so it is read meanwhile. fontconfig comes with Qt, loaded with it:
    // its entry point is looked up, not linked, and without it nothing is started.
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        FontConfiguration() = std::thread(init);
#endif
}

void QtAwaitFontConfiguration()
{
    if (FontConfiguration().joinable())
        FontConfiguration().join();
}

} // namespace vcl
