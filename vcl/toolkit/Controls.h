#pragma once
// The two kinds of control. Graphic controls have no window of their own: their
// form paints them, in creation order, and hands them the mouse. Windowed
// controls each own one Qt widget and always lie above every graphic control.

#include "Graphics.h"

#include <QAccessible>
#include <QRect>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace vcl {

class TForm;
class TWinControl;

// What changed about a control, for those that follow it (assistive technology).
enum class TControlChange {
    Visibility, // shown or hidden
    Bounds, // moved or resized
    Text, // the text it shows reached the screen
    Name, // what assistive technology calls it
};

class TControl {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl();

    TForm* Owner() const { return m_owner; }

    int Left() const { return m_bounds.x(); }
    int Top() const { return m_bounds.y(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    TFont& Font() { return m_font; }
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    std::function<void()> OnClick;

    // What assistive technology (a screen reader) calls the control. A label
    // without one goes by its caption, an entry box by the label that names
    // it; a shape or a picture without one is left out of what assistive
    // technology sees.
    String AccessibleName() const { return m_accessibleName; }
    void SetAccessibleName(const String& name);

    // Qt-facing internals.
    QRect QtBounds() const { return m_bounds; }

    // What the control is to assistive technology, each kind saying it for
    // itself: its role (NoRole leaves it out) and its name.
    virtual QAccessible::Role QtAccessibleRole() const = 0;
    virtual String QtAccessibleName() const { return AccessibleName(); }
    // Whether the player can use it now: shown, enabled, on a window that shows.
    bool QtUsable() const;
    // A press as a click makes it, for a control that has one; it does
    // nothing unless the control can be used when the press comes.
    virtual bool QtPressable() const { return false; }
    virtual void QtPress() {}
    // The key that presses it from the keyboard, for a control that has one.
    virtual String QtShortCut() const { return {}; }
    // The text assistive technology reads and edits, for a control that has
    // one. An edit is the whole new text; the control takes it only as it
    // would take the same text typed, and only while it can be used.
    virtual bool QtHasText() const { return false; }
    virtual String QtText() const { return {}; }
    virtual bool QtEditText(const String&) { return false; }
    virtual int QtCursorPosition() const { return 0; }
    virtual void QtSetCursorPosition(int) {}
    // A number in a range, for a control that has one; a number set from
    // outside is kept in the range, and taken only while the control can be used.
    struct QtRange {
        int value;
        int min;
        int max;
    };
    virtual std::optional<QtRange> QtValue() const { return std::nullopt; }
    virtual void QtSetValue(int) {}

    // One watcher hears every change of every control; before is the text
    // shown until now, for a Text change. Changes cost a call and a test while
    // nobody watches.
    using QtChangeHook = void (*)(TControl* control, TControlChange change, const String& before);
    static void QtSetChangeHook(QtChangeHook hook);

protected:
    explicit TControl(TForm* owner);

    virtual void BoundsChanged(const QRect& old) = 0;
    virtual void VisibleChanged() = 0;
    virtual void EnabledChanged() = 0;
    virtual void LookChanged() = 0; // font or colour
    void Click();
    void Changed(TControlChange change, const String& before = String());

private:
    TForm* m_owner;
    QRect m_bounds;
    bool m_visible = true;
    bool m_enabled = true;
    TFont m_font;
    TColor m_color = clBtnFace;
    String m_accessibleName;
};

class TGraphicControl : public TControl {
public:
    // Paints the control; the painter's origin is the control's top-left
    // corner and it is clipped to the control's box.
    virtual void QtPaint(QPainter& painter) = 0;
    // Mouse input, in the control's own coordinates.
    virtual void QtMouseDown(int, int) {}
    virtual void QtMouseMove(int, int) {}
    virtual void QtMouseUp(int, int) {}
    virtual void QtMouseEnter() {}
    virtual void QtMouseLeave() {}

    // Named, a shape or a picture is a graphic; unnamed it is decoration.
    QAccessible::Role QtAccessibleRole() const override;
    // The box, in the form, that the control paints over whole, hiding what
    // lies beneath; by default none.
    virtual QRect QtOpaqueRect() const { return {}; }
    // Whether the control has anything to show (an empty caption has not).
    virtual bool QtShowsSomething() const { return true; }
    // The control whose name this one's caption is, if any.
    virtual TWinControl* QtLabelledControl() const { return nullptr; }
    // Whether the player can see any of it: shown, on a window that shows,
    // with something to show, and not painted over whole by what its window
    // paints after it (the graphic controls created later, and every windowed one).
    bool QtSeen() const;

protected:
    explicit TGraphicControl(TForm* owner);
    // Marks the control's box to be painted at the next repaint.
    void Invalidate();
    // Marks the box a move took the control to, once the frame is painted.
    void QtMarkMovedBox();

    void BoundsChanged(const QRect& old) override;
    void VisibleChanged() override;
    void EnabledChanged() override { Invalidate(); }
    void LookChanged() override { Invalidate(); }

private:
    friend class TForm;
    // Moved since the form was last painted: the box it was painted in is
    // marked, the box it stands in is marked just before the next paint.
    bool m_moved = false;
};

class TWinControl : public TControl {
public:
    // The place in the form's tab order, from 0. Setting it moves the control
    // to that place and the others after it one place on.
    int TabOrder() const;
    void SetTabOrder(int order);
    void SetFocus();
    bool Focused() const;

    QWidget* QtWidget() const { return m_qtWidget; }

    // Named by its own name, or else by the caption of the label for it.
    String QtAccessibleName() const override;
    // A windowed control of no known kind is a client area.
    QAccessible::Role QtAccessibleRole() const override { return QAccessible::Client; }

protected:
    // Takes the widget; it becomes a child of the owner's surface.
    TWinControl(TForm* owner, QWidget* widget);
    ~TWinControl() override;

    void BoundsChanged(const QRect& old) override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void LookChanged() override;

private:
    void LeaveFocusToForm();

    QWidget* m_qtWidget;
};

} // namespace vcl
