#include "OperatingSystem.h"

#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>

#include <cstdio>
#include <thread>

#ifdef __linux__
#include <dlfcn.h>
#include <sys/prctl.h>
#endif

namespace vcl {

namespace {

// Debian's fonts-wine: free look-alikes of the classic desktop fonts. fontconfig
// does not scan this folder, so the program loads them itself.
constexpr const char* kWineFonts = "/usr/share/wine/fonts/";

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

long long QtTimerGranularity()
{
#ifdef __linux__
    return prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
#else
    return 0; // a timer slack of its own is Linux's
#endif
}

// Where the system keeps Qt's translations (Debian's qt6-translations-l10n).
QString QtQtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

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

bool QtAddClassicFont(const char* file, const char* family)
{
    const QString path = QString::fromLatin1(kWineFonts) + QString::fromLatin1(file);
    if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
        return true;
    std::fprintf(stderr, "tyubelki: font \"%s\" not found (%s); using Liberation Sans instead\n",
                 family, qPrintable(path));
    return false;
}

QFont QtOutlineFont(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QFont QtSymbolFont(int pixels)
{
    // The free Wingdings has few glyphs; its arrows are drawn from Unicode instead.
    // A Wingdings arrow fills its whole cell, DejaVu's about two thirds of it:
    // half as large again gives the arrow the size it has in the symbol font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels * 3 / 2);
    return font;
}

QString QtSymbolText(const QString& codes)
{
    QString shown;
    for (const QChar c : codes) {
        switch (c.unicode()) {
        case 0xE9: shown += QChar(0x21E7); break; // upward white arrow
        case 0xEA: shown += QChar(0x21E9); break; // downward white arrow
        case 0xE7: shown += QChar(0x21E6); break; // leftward white arrow
        case 0xE8: shown += QChar(0x21E8); break; // rightward white arrow
        default: shown += c; break;
        }
    }
    return shown;
}

} // namespace vcl
