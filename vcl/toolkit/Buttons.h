#pragma once
// Flat buttons painted by their form.

#include "Controls.h"

namespace vcl {

// A flat speed button: at rest only its caption shows; under the pointer a
// one-pixel raised frame; while pressed a sunken frame and the caption one
// pixel right and down. A click counts when the button is released inside.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TForm* owner);
    String Caption() const { return m_caption; }
    void SetCaption(const String& caption);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    // A key that presses the button while its window has the keyboard and the
    // button can be clicked (the keyboard's way to a button that takes no focus).
    String ShortCut() const { return m_shortCut; }
    void SetShortCut(const String& key) { m_shortCut = key; }
    String QtShortCut() const override { return m_shortCut; }
    // Presses and releases the button as a click of the mouse at its centre
    // would, if such a click would reach it.
    void QtPress() override;
    bool QtPressable() const override { return true; }
    QAccessible::Role QtAccessibleRole() const override { return QAccessible::PushButton; }
    // A flat button shows what lies beneath it, but for its caption.
    QRect QtOpaqueRect() const override { return m_flat ? QRect() : QtBounds(); }

    void QtPaint(QPainter& painter) override;
    void QtMouseDown(int x, int y) override;
    void QtMouseMove(int x, int y) override;
    void QtMouseUp(int x, int y) override;
    void QtMouseEnter() override;
    void QtMouseLeave() override;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    void SetState(bool hot, bool down);

    String m_caption;
    String m_shortCut;
    bool m_flat = false;
    bool m_hot = false;
    bool m_down = false;
};

} // namespace vcl
