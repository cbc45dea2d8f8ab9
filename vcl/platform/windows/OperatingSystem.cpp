#include "OperatingSystem.h"

#include <QStringList>

namespace vcl {

// Windows' timer has no slack to lower.
void QtTuneTiming() {}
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
