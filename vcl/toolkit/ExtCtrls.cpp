/*
 * Shapes and pictures paint themselves in their own coordinates and repaint when their brush, pen
 * or picture reports a change. QtOpaqueRect has to match what QtPaint really fills, because QtSeen
 * relies on it to decide whether a control beneath is hidden. The image keeps a ready pixmap
 * between paints; PictureChanged drops it and the next QtPaint builds it again.
 */
#include "ExtCtrls.h"

#include <QBitmap>
#include <QPainter>

#include <algorithm>

namespace vcl {

TShape::TShape(TForm* owner)
    : TGraphicControl(owner)
{
    m_brush.OnChange = [this] { Invalidate(); };
    m_pen.OnChange = [this] { Invalidate(); };
    SetBounds(Left(), Top(), 65, 65);
}

void TShape::SetShape(TShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Invalidate();
}

void TShape::QtPaint(QPainter& painter)
{
    const bool pen = m_pen.Style() != psClear;
    QRect box(0, 0, Width(), Height());
    if (m_shape == stCircle) {
        const int diameter = std::min(Width(), Height());
        // In a 65 by 40 box the diameter is 40 and the circle starts at (12, 0).
        box = QRect((Width() - diameter) / 2, (Height() - diameter) / 2, diameter, diameter);
    }
    // Without a pen the fill stops short of the rightmost column and the bottom
    // row; with one, the outline takes the outermost pixels.
    const QRect shape = box.adjusted(0, 0, -1, -1);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(QtColor(m_brush.Color()));
    if (pen)
        painter.setPen(QPen(QtColor(m_pen.Color()), 0));
    else
        painter.setPen(Qt::NoPen);
    if (m_shape == stCircle)
        painter.drawEllipse(shape);
    else if (pen)
        painter.drawRect(shape);
    else
        painter.fillRect(shape, QtColor(m_brush.Color()));
}

QRect TShape::QtOpaqueRect() const
{
    // A circle leaves its box's corners to what lies beneath.
    if (m_shape == stCircle)
        return QRect();
    // Without a pen, a 65 by 65 box counts as covering only 64 by 64.
    return m_pen.Style() == psClear ? QtBounds().adjusted(0, 0, -1, -1) : QtBounds();
}

TImage::TImage(TForm* owner)
    : TGraphicControl(owner)
{
    m_picture.OnChange = [this] { PictureChanged(); };
    SetBounds(Left(), Top(), 105, 105);
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    PictureChanged();
}

void TImage::SetStretch(bool stretch)
{
    m_stretch = stretch;
    Invalidate();
}

void TImage::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    // The mask is part of the cached pixmap, so the pixmap must be rebuilt; stretching only
    // changes how it is drawn.
    PictureChanged();
}

void TImage::PictureChanged()
{
    // The pixmap is made at the first paint that shows the picture.
    m_qtPixmap = QPixmap();
    if (m_autoSize && m_picture.Width() > 0)
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
    // Still needed after SetBounds, which does nothing when the new picture has the old size.
    Invalidate();
}

QRect TImage::QtOpaqueRect() const
{
    if (m_transparent || m_picture.Width() <= 0 || m_picture.QtImage().hasAlphaChannel())
        return QRect();
    if (m_stretch)
        return QtBounds();
    // Unstretched, a 50 by 50 picture in a 105 by 105 box covers 50 by 50, and a larger one is cut
    // to the box.
    return QtBounds() & QRect(QtBounds().topLeft(), QSize(m_picture.Width(), m_picture.Height()));
}

void TImage::QtPaint(QPainter& painter)
{
    if (m_qtPixmap.isNull() && m_picture.Width() > 0) {
        m_qtPixmap = QPixmap::fromImage(m_picture.QtImage());
        // Only exact white becomes see-through; a nearly white pixel stays painted.
        if (m_transparent)
            m_qtPixmap.setMask(m_qtPixmap.createMaskFromColor(Qt::white, Qt::MaskInColor));
    }
    if (m_qtPixmap.isNull())
        return;
    if (m_stretch)
        painter.drawPixmap(QRect(0, 0, Width(), Height()), m_qtPixmap);
    else
        painter.drawPixmap(0, 0, m_qtPixmap);
}

} // namespace vcl
