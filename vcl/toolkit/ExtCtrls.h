#pragma once
// Shapes and pictures.

#include "Controls.h"

namespace vcl {

enum TShapeType { stRectangle, stCircle };

// A rectangle or a circle drawn with a pen and filled with a brush. A circle
// has the diameter of the box's smaller side and is centred in it.
class TShape : public TGraphicControl {
public:
    explicit TShape(TForm* owner);
    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType shape);
    TBrush& Brush() { return m_brush; }
    TPen& Pen() { return m_pen; }

    void QtPaint(QPainter& painter) override;
    QRect QtOpaqueRect() const override;

private:
    TShapeType m_shape = stRectangle;
    TBrush m_brush;
    TPen m_pen;
};

// A picture. AutoSize takes the picture's size; Stretch scales it to the box;
// Transparent lets white show what lies beneath.
class TImage : public TGraphicControl {
public:
    explicit TImage(TForm* owner);
    TPicture& Picture() { return m_picture; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    void QtPaint(QPainter& painter) override;
    QRect QtOpaqueRect() const override;

private:
    void PictureChanged();

    TPicture m_picture;
    QPixmap m_qtPixmap; // the picture ready to paint, with its mask when transparent
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_transparent = false;
};

} // namespace vcl
