#include "Graphics.h"

#include "Backend.h"
#include "OperatingSystem.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImageReader>
#include <QPalette>

#include <cstdio>
#include <cstdlib>

namespace vcl {

namespace {

struct LoadedFonts {
    bool sansSerif = false; // "MS Sans Serif": bitmap strikes only
    bool smallFonts = false; // "Small Fonts": bitmap strike of 11 pixels only
};

LoadedFonts& Loaded()
{
    static LoadedFonts fonts;
    return fonts;
}

// The bitmap strike of "MS Sans Serif" that Qt can reach: the font file has
// strikes of 13, 16 and 20 pixels, but Qt registers an application font at its
// first strike only. Character height -> cell height of the strike.
int SansSerifStrike(int charHeight)
{
    return charHeight == 11 ? 13 : 0; // 8 points, the window font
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
    if (m_name == QLatin1String("Wingdings"))
        return QtSymbolFont(pixels);
    return QtOutlineFont(pixels);
}

String TFont::QtVisibleText(const String& text) const
{
    return m_name == QLatin1String("Wingdings") ? QtSymbolText(text) : text;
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
    Loaded().sansSerif = QtAddClassicFont("ms_sans_serif.ttf", "MS Sans Serif");
    Loaded().smallFonts = QtAddClassicFont("small_fonts.ttf", "Small Fonts");
}

} // namespace vcl
