#pragma once
// Colours, fonts, pens, brushes and pictures.

#include "System.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <functional>

class QColor;
class QFont;

namespace vcl {

// A colour as the classic desktop toolkits keep it: 0x00BBGGRR, or a
// desktop colour (top bit set) that follows the desktop's colour scheme.
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clWhite = RGB(255, 255, 255);

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor cl3DDkShadow = clSystemColor | 21;

QColor QtColor(TColor color);

using TFontCharset = std::uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset RUSSIAN_CHARSET = 204;

// A font by name and height. A negative height is the character height in
// pixels, a positive one the cell height (character plus internal leading).
class TFont {
public:
    String Name() const { return m_name; }
    void SetName(const String& name);
    int Height() const { return m_height; }
    void SetHeight(int height);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset charset);

    // Called after every change; the owning control repaints and resizes.
    std::function<void()> OnChange;

    // The Qt font that shows this font on this desktop (with fallbacks).
    QFont QtFont() const;
    // The text as it must be drawn: where the symbol font is a free look-alike
    // (all but Windows), its character codes map to Unicode.
    String QtVisibleText(const String& text) const;

private:
    void Changed();

    String m_name = "MS Sans Serif";
    int m_height = -11;
    TColor m_color = clWindowText;
    TFontCharset m_charset = DEFAULT_CHARSET;
};

enum TPenStyle { psSolid, psClear };

class TPen {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; if (OnChange) OnChange(); }
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle style) { m_style = style; if (OnChange) OnChange(); }
    std::function<void()> OnChange;

private:
    TColor m_color = clBlack;
    TPenStyle m_style = psSolid;
};

class TBrush {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; if (OnChange) OnChange(); }
    std::function<void()> OnChange;

private:
    TColor m_color = clWhite;
};

// A picture loaded from the game's compiled-in resources (":/pictures/...").
// Loading reads the picture's size only; its pixels are decoded where first
// needed, so that the pictures of windows not yet shown cost nothing at start-up.
class TPicture {
public:
    // Fails loudly: a missing picture is a build fault, never a blank.
    void LoadFromFile(const String& path);
    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    std::function<void()> OnChange;

    const QImage& QtImage() const;

private:
    String m_path;
    QSize m_size;
    mutable QImage m_image;
};

// Loads the look-alike fonts of the classic desktop that the game's texts use.
// Called once by the application; prints one line for a font that is missing.
void QtLoadFonts();
} // namespace vcl
