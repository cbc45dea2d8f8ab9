#include "Controls.h"

#include "Forms.h"

#include <algorithm>

#include <QPalette>
#include <QRegion>
#include <QWidget>

namespace vcl {

namespace {
TControl::QtChangeHook changeHook = nullptr;
} // namespace

TControl::TControl(TForm* owner)
    : m_owner(owner)
    , m_font(owner->Font())
{
    m_font.OnChange = [this] { LookChanged(); };
}

TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height)
{
    const QRect old = m_bounds;
    const QRect now(left, top, width, height);
    if (now == old)
        return;
    m_bounds = now;
    BoundsChanged(old);
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    EnabledChanged();
}

void TControl::SetAccessibleName(const String& name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    Changed(TControlChange::Name);
}

void TControl::SetColor(TColor color)
{
    m_color = color;
    LookChanged();
}

void TControl::Click()
{
    if (OnClick)
        OnClick();
}

void TControl::QtSetChangeHook(QtChangeHook hook) { changeHook = hook; }

void TControl::Changed(TControlChange change, const String& before)
{
    if (changeHook)
        changeHook(this, change, before);
}

bool TControl::QtUsable() const { return Visible() && Enabled() && m_owner->Visible(); }

TGraphicControl::TGraphicControl(TForm* owner)
    : TControl(owner)
{
    owner->QtAddGraphic(this);
}

QAccessible::Role TGraphicControl::QtAccessibleRole() const
{
    return AccessibleName().isEmpty() ? QAccessible::NoRole : QAccessible::Graphic;
}

bool TGraphicControl::QtSeen() const
{
    if (!Visible() || !Owner()->Visible() || !QtShowsSomething())
        return false;
    // Most controls lie under nothing: the region is made only for a partial cover.
    const QRect bounds = QtBounds();
    QRegion uncovered;
    bool partly = false;
    const auto cover = [&](const QRect& over) {
        if (!over.intersects(bounds))
            return true;
        if (!partly) {
            uncovered = QRegion(bounds);
            partly = true;
        }
        uncovered -= over;
        return !uncovered.isEmpty();
    };
    const std::vector<TGraphicControl*>& graphics = Owner()->QtGraphics();
    for (auto above = std::find(graphics.begin(), graphics.end(), this) + 1; above < graphics.end(); ++above) {
        if ((*above)->Visible() && !cover((*above)->QtOpaqueRect()))
            return false;
    }
    for (const TWinControl* control : Owner()->QtWindowed()) {
        if (control->Visible() && !cover(control->QtBounds()))
            return false;
    }
    return true;
}

void TGraphicControl::Invalidate()
{
    if (Visible())
        Owner()->QtInvalidate(QtBounds());
}

void TGraphicControl::BoundsChanged(const QRect& old)
{
    Owner()->QtUpdateExtent();
    Changed(TControlChange::Bounds);
    // A form not on the screen is painted whole when it is shown.
    if (!Visible() || m_moved || !Owner()->QtSurface()->isVisible())
        return;
    // Several changes between two paints (its left, then its top) repaint the
    // box it was painted in and the box it ends in, nothing in between. The
    // old box's mark brings the update request that marks the new one.
    if (!Owner()->QtSurface()->rect().intersects(old)) {
        Owner()->QtInvalidate(QtBounds());
        return;
    }
    Owner()->QtInvalidate(old);
    m_moved = true;
    Owner()->QtMoved(this);
}

void TGraphicControl::QtMarkMovedBox()
{
    m_moved = false;
    if (Visible())
        Owner()->QtInvalidate(QtBounds());
}

void TGraphicControl::VisibleChanged()
{
    Owner()->QtInvalidate(QtBounds());
    Changed(TControlChange::Visibility);
}

TWinControl::TWinControl(TForm* owner, QWidget* widget)
    : TControl(owner)
    , m_qtWidget(widget)
{
    owner->QtAddWindowed(this);
    m_qtWidget->setParent(owner->QtSurface());
    m_qtWidget->setFont(Font().QtFont());
    m_qtWidget->show();
    owner->QtUpdateTabOrder();
}

TWinControl::~TWinControl()
{
    delete m_qtWidget;
}

int TWinControl::TabOrder() const
{
    return Owner()->QtTabOrder(this);
}

void TWinControl::SetTabOrder(int order)
{
    Owner()->QtSetTabOrder(this, order);
}

void TWinControl::SetFocus()
{
    m_qtWidget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    // The window's focus widget, whether or not the window is active right now.
    const QWidget* focus = m_qtWidget->window()->focusWidget();
    return focus && (focus == m_qtWidget || m_qtWidget->isAncestorOf(focus));
}

String TWinControl::QtAccessibleName() const
{
    if (!AccessibleName().isEmpty())
        return AccessibleName();
    for (const TGraphicControl* control : Owner()->QtGraphics()) {
        if (control->QtLabelledControl() == this)
            return control->QtAccessibleName();
    }
    return String();
}

void TWinControl::BoundsChanged(const QRect&)
{
    m_qtWidget->setGeometry(QtBounds());
    Owner()->QtUpdateExtent();
    Changed(TControlChange::Bounds); // it may cover graphic controls, or stop covering them
}

void TWinControl::VisibleChanged()
{
    if (!Visible())
        LeaveFocusToForm();
    m_qtWidget->setVisible(Visible());
    Changed(TControlChange::Visibility);
}

void TWinControl::EnabledChanged()
{
    if (!Enabled())
        LeaveFocusToForm();
    m_qtWidget->setEnabled(Enabled());
}

void TWinControl::LeaveFocusToForm()
{
    // A control hidden or disabled while it has the focus gives it to its
    // window, where no control has it until the handler or the player gives
    // it to one. Qt would pass it on to the next control in the tab order (or
    // drop it, and pick the first control when the window is next activated):
    // after the amount is accepted that would be "Выход", and Enter would ask
    // to leave the game. Focused here first, the window holds the focus and Qt
    // has nothing to pass on; Tab from it goes to the first control in tab order.
    if (Focused())
        m_qtWidget->window()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::LookChanged()
{
    m_qtWidget->setFont(Font().QtFont());
    // The font's colour is for a control that can be used; a disabled one keeps
    // the desktop's grey, or the exit button would look pressable mid-round.
    QPalette palette = m_qtWidget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, QtColor(Font().Color()));
        palette.setColor(group, QPalette::ButtonText, QtColor(Font().Color()));
    }
    m_qtWidget->setPalette(palette);
}

} // namespace vcl
