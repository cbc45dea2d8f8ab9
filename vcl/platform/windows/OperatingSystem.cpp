#include "OperatingSystem.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdlib>

#include <windows.h>

namespace vcl {

namespace {

// The timer period Windows granted the game, in milliseconds; 0 while none.
UINT grantedPeriod = 0;

// Windows' own tick, which a process that asks for no finer one sleeps to
// (since Windows 10 2004 each process has the resolution it asked for), in
// units of 100 ns; from ntdll, which declares it for drivers only.
ULONG CoarsestResolution()
{
    using Query = LONG(WINAPI*)(PULONG coarsest, PULONG finest, PULONG current);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryTimerResolution")));
    ULONG coarsest = 0, finest = 0, current = 0;
    if (!query || query(&coarsest, &finest, &current) != 0)
        return 156250; // 15.625 ms, the tick of every Windows of these years
    return coarsest;
}

} // namespace

// Every wait of the layer is a timed wait on a condition, which MinGW's threads
// make a WaitForSingleObject of whole milliseconds, ended at Windows' timer
// tick: 15.6 ms unless the process asks for finer. At stake 50 each of the
// shuffle's waits is 4 ms or less, and would last a tick. The game asks for
// Windows' finest period, 1 ms, for its whole life, and asks Windows 11 to keep honouring it while the window is
// covered or minimized, which it otherwise stops doing for a hidden program
// (Windows 10, which keeps a hidden program's period, may refuse the request,
// as Wine does: nothing is lost there).
void QtTuneTiming()
{
    if (grantedPeriod == 0 && timeBeginPeriod(1) == TIMERR_NOERROR) {
        grantedPeriod = 1;
        // Given back when the game ends the usual way, as Windows asks of every
        // period; an end by _Exit leaves it to Windows, with the process.
        std::atexit([] { timeEndPeriod(grantedPeriod); });
    }
    PROCESS_POWER_THROTTLING_STATE keep{};
    keep.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    keep.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
    keep.StateMask = 0; // not ignored: always honoured
    SetProcessInformation(GetCurrentProcess(), ProcessPowerThrottling, &keep, sizeof keep);
}

long long QtTimerGranularity()
{
    return grantedPeriod ? grantedPeriod * 1000000LL : CoarsestResolution() * 100LL;
}

// Qt's translations are shipped in the game's folder (Qt's own place for them
// would be a folder beside Qt's prefix, which a game's folder does not have).
QString QtQtTranslationsFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/translations"); }

// Windows reads its fonts itself, with no configuration for the program to wait on.
void QtStartFontConfiguration() {}
void QtAwaitFontConfiguration() {}

// Windows has the classic fonts itself (Qt does not reach their bitmap strikes
// there: the Windows backend says so, and the outline serves).
bool QtAddClassicFont(const char*, const char*) { return true; }

QFont QtOutlineFont(int pixels)
{
    // The outline version of "MS Sans Serif" that every Windows has. Wine has
    // none: there the Linux host's Liberation Sans serves, as in the Linux build.
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// Windows' own symbol font, its arrows and all, drawn from its own codes.
QFont QtSymbolFont(int pixels)
{
    QFont font(QStringLiteral("Wingdings"));
    font.setPixelSize(pixels);
    return font;
}

QString QtSymbolText(const QString& codes) { return codes; }

} // namespace vcl
