/*
 * Mouse events become two flags, hot and down, and the button is painted from them, the flat
 * setting and the font. The mouse handlers go through SetState, which asks for a repaint only when
 * a flag changes. QtPress runs the same handlers in the order down, up, leave, so a key press
 * reaches Click by the same path as a mouse release inside the button.
 */
#include "Buttons.h"

#include "Forms.h"

#include <QPainter>

namespace vcl {

TSpeedButton::TSpeedButton(TForm* owner)
    : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 23, 22);
}

void TSpeedButton::SetCaption(const String& caption)
{
    m_caption = caption;
    Invalidate();
}

void TSpeedButton::SetFlat(bool flat)
{
    m_flat = flat;
    Invalidate();
}

void TSpeedButton::SetState(bool hot, bool down)
{
    if (hot == m_hot && down == m_down)
        return;
    m_hot = hot;
    m_down = down;
    Invalidate();
}

void TSpeedButton::QtPaint(QPainter& painter)
{
    const QRect box(0, 0, Width(), Height());
    const QColor light = QtColor(clWhite);
    const QColor dark = QtColor(RGB(128, 128, 128));
    const bool framed = m_down || m_hot || !m_flat;
    if (!m_flat)
        painter.fillRect(box, QtColor(clBtnFace));
    if (framed) {
        // Raised: light top-left, dark bottom-right; sunken: the other way round.
        const QColor topLeft = m_down ? dark : light;
        const QColor bottomRight = m_down ? light : dark;
        painter.setPen(topLeft);
        painter.drawLine(0, 0, Width() - 1, 0);
        painter.drawLine(0, 0, 0, Height() - 1);
        // Drawn second, these two lines take over the top-right and bottom-left corner pixels.
        painter.setPen(bottomRight);
        painter.drawLine(Width() - 1, 0, Width() - 1, Height() - 1);
        painter.drawLine(0, Height() - 1, Width() - 1, Height() - 1);
    }
    painter.setFont(Font().QtFont());
    painter.setPen(QtColor(Enabled() ? Font().Color() : RGB(128, 128, 128)));
    const int shift = m_down ? 1 : 0;
    painter.drawText(box.translated(shift, shift), Qt::AlignCenter | Qt::TextSingleLine,
                     Font().QtVisibleText(m_caption));
}

void TSpeedButton::QtMouseDown(int, int)
{
    SetState(true, true);
}

void TSpeedButton::QtMouseMove(int x, int y)
{
    // Dragging out of the button lifts it; dragging back in presses it again.
    SetState(Inside(x, y), Inside(x, y));
}

void TSpeedButton::QtMouseUp(int x, int y)
{
    const bool inside = Inside(x, y);
    // Lifted before Click, so a handler that repaints the form shows the button released.
    SetState(inside, false);
    if (inside)
        Click();
}

void TSpeedButton::QtPress()
{
    const int x = Width() / 2;
    const int y = Height() / 2;
    // QtControlAt skips hidden and disabled controls, so a disabled button, or one whose centre
    // lies under another enabled graphic control, ignores the press. At 23 by 22 the centre is
    // (11, 11).
    if (!Owner()->Visible() || Owner()->QtControlAt(QtBounds().topLeft() + QPoint(x, y)) != this)
        return;
    QtMouseDown(x, y);
    QtMouseUp(x, y);
    // No pointer stays over the button afterwards.
    QtMouseLeave();
}

void TSpeedButton::QtMouseEnter()
{
    SetState(true, m_down);
}

void TSpeedButton::QtMouseLeave()
{
    SetState(false, false);
}

} // namespace vcl
