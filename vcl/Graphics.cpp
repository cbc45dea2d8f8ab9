#include "Graphics.h"

#include "Backend.h"
#include "Startup.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImageReader>
#include <QPalette>

#include <cstdio>
#include <cstdlib>

namespace vcl {

namespace {

#ifndef Q_OS_WIN
// Debian's fonts-wine: free look-alikes of the classic desktop fonts. fontconfig
// does not scan this folder, so the program loads them itself.
constexpr const char* kWineFonts = "/usr/share/wine/fonts/";
#endif

struct LoadedFonts {
    bool sansSerif = false; // "MS Sans Serif": bitmap strikes only
    bool smallFonts = false; // "Small Fonts": bitmap strike of 11 pixels only
};

LoadedFonts& Loaded()
{
    static LoadedFonts fonts;
    return fonts;
}

bool AddFont(const char* file, const char* family)
{
#ifdef Q_OS_WIN
    // Windows has the classic fonts itself (Qt does not reach their bitmap
    // strikes there: the Windows backend says so, and the outline serves).
    Q_UNUSED(file);
    Q_UNUSED(family);
    return true;
#else
    const QString path = QString::fromLatin1(kWineFonts) + QString::fromLatin1(file);
    if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
        return true;
    std::fprintf(stderr, "tyubelki: font \"%s\" not found (%s); using Liberation Sans instead\n",
                 family, qPrintable(path));
    return false;
#endif
}

// The bitmap strike of "MS Sans Serif" that Qt can reach: the font file has
// strikes of 13, 16 and 20 pixels, but Qt registers an application font at its
// first strike only. Character height -> cell height of the strike.
int SansSerifStrike(int charHeight)
{
    return charHeight == 11 ? 13 : 0; // 8 points, the window font
}

// An outline font of the same pixel height, for sizes with no bitmap strike.
QFont OutlineFont(int pixels)
{
#ifdef Q_OS_WIN
    // The outline version of "MS Sans Serif" that every Windows has. Wine has
    // none: there the Linux host's Liberation Sans serves, as in the Linux build.
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
#else
    QFont font(QStringLiteral("Liberation Sans"));
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// A bitmap strike is a fixed grid of device pixels. In a scaled window
// (QT_SCALE_FACTOR, a high-density screen) Qt draws it at its own size while the
// advances scale, so the letters shrink and drift apart; the outline fallback
// scales with the rest of the window, and at the character height its widths
// stay within a few pixels of the strike's. Where Qt cannot reach the strikes
// (Windows), the outline serves too.
bool BitmapStrikesFit()
{
    return qGuiApp->devicePixelRatio() == 1.0 && QtBackendInUse().ReachesBitmapStrikes();
}

} // namespace

QColor QtColor(TColor color)
{
    if (color & clSystemColor) {
        const QPalette palette = QApplication::palette();
        switch (color) {
        case clWindow: return palette.color(QPalette::Base);
        case clWindowText: return palette.color(QPalette::WindowText);
        case clMenu: return palette.color(QPalette::Window);
        case cl3DDkShadow: return palette.color(QPalette::Shadow);
        case clBtnFace:
        default: return palette.color(QPalette::Button);
        }
    }
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const String& name) { m_name = name; Changed(); }
void TFont::SetHeight(int height) { m_height = height; Changed(); }
void TFont::SetColor(TColor color) { m_color = color; Changed(); }
void TFont::SetCharset(TFontCharset charset) { m_charset = charset; Changed(); }

QFont TFont::QtFont() const
{
    // Only character heights are used by the game; a cell height is taken as about 4/5 of it.
    const int pixels = m_height < 0 ? -m_height : (m_height * 4 + 2) / 5;
    if (m_name == QLatin1String("MS Sans Serif") && Loaded().sansSerif && BitmapStrikesFit()) {
        if (const int strike = SansSerifStrike(pixels)) {
            QFont font(QStringLiteral("MS Sans Serif"));
            font.setPixelSize(strike);
            font.setStyleStrategy(QFont::PreferBitmap);
            return font;
        }
    }
    if (m_name == QLatin1String("Small Fonts") && Loaded().smallFonts && pixels == 9 && BitmapStrikesFit()) {
        QFont font(QStringLiteral("Small Fonts"));
        font.setPixelSize(11);
        font.setStyleStrategy(QFont::PreferBitmap);
        return font;
    }
    if (m_name == QLatin1String("Wingdings")) {
#ifdef Q_OS_WIN
        // Windows' own symbol font, its arrows and all.
        QFont font(QStringLiteral("Wingdings"));
        font.setPixelSize(pixels);
#else
        // The free Wingdings has few glyphs; its arrows are drawn from Unicode instead.
        // A Wingdings arrow fills its whole cell, DejaVu's about two thirds of it:
        // half as large again gives the arrow the size it has in the symbol font.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels * 3 / 2);
#endif
        return font;
    }
    return OutlineFont(pixels);
}

String TFont::QtVisibleText(const String& text) const
{
#ifdef Q_OS_WIN
    return text; // Windows draws the symbol font's own codes
#else
    if (m_name != QLatin1String("Wingdings"))
        return text;
    String shown;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0xE9: shown += QChar(0x21E7); break; // upward white arrow
        case 0xEA: shown += QChar(0x21E9); break; // downward white arrow
        case 0xE7: shown += QChar(0x21E6); break; // leftward white arrow
        case 0xE8: shown += QChar(0x21E8); break; // rightward white arrow
        default: shown += c; break;
        }
    }
    return shown;
#endif
}

namespace {

[[noreturn]] void PictureMissing(const String& path)
{
    std::fprintf(stderr, "tyubelki: picture %s is missing from the build\n", qPrintable(path));
    std::abort();
}

} // namespace

void TPicture::LoadFromFile(const String& path)
{
    const QSize size = QImageReader(path).size();
    if (!size.isValid())
        PictureMissing(path);
    m_path = path;
    m_size = size;
    m_image = QImage();
    if (OnChange)
        OnChange();
}

const QImage& TPicture::QtImage() const
{
    if (m_image.isNull() && !m_path.isEmpty()) {
        const QImage image(m_path);
        if (image.isNull())
            PictureMissing(m_path);
        m_image = image.convertToFormat(QImage::Format_RGB32);
    }
    return m_image;
}

void QtLoadFonts()
{
    // Qt's font database uses fontconfig's configuration from here on: it must be whole.
    QtAwaitFontConfiguration();
    static bool done = false;
    if (done)
        return;
    done = true;
    Loaded().sansSerif = AddFont("ms_sans_serif.ttf", "MS Sans Serif");
    Loaded().smallFonts = AddFont("small_fonts.ttf", "Small Fonts");
}

} // namespace vcl
