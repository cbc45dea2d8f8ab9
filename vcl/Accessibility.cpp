#include "Accessibility.h"

#include "Buttons.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <unordered_map>
#include <vector>

namespace vcl {

namespace {

std::function<void(QAccessibleEvent*)> eventHook;

// Whether anybody would hear an event: with nobody listening nothing is built or sent.
bool Listened() { return eventHook || QAccessible::isActive(); }

void Send(QAccessibleEvent* event)
{
    if (eventHook)
        eventHook(event);
    QAccessible::updateAccessibility(event);
}

QAccessible::Role RoleOf(const TGraphicControl* control)
{
    if (const auto* label = dynamic_cast<const TLabel*>(control))
        return label->LiveStatus() ? QAccessible::StatusBar : QAccessible::StaticText;
    if (dynamic_cast<const TSpeedButton*>(control))
        return QAccessible::PushButton;
    // A shape or a picture is worth telling of only when the form names it:
    // the curtains, for one, are there only to hide the hands.
    return control->AccessibleName().isEmpty() ? QAccessible::NoRole : QAccessible::Graphic;
}

class QtFormAccessible;

// One painted control. It has no Qt object of its own; its window's interface
// creates it and deletes it.
class QtGraphicAccessible : public QAccessibleInterface,
                            public QAccessibleActionInterface,
                            public QAccessibleTextInterface {
public:
    QtGraphicAccessible(QAccessibleInterface* window, TForm* form, TGraphicControl* control)
        : m_window(window)
        , m_form(form)
        , m_control(control)
        , m_label(dynamic_cast<TLabel*>(control))
        , m_button(dynamic_cast<TSpeedButton*>(control))
    {
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_form->QtWindow()->windowHandle(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_window; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QString();
        if (m_label && m_control->AccessibleName().isEmpty())
            return m_label->QtShownCaption();
        return m_control->AccessibleName();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const QRect bounds = m_control->QtBounds();
        return QRect(m_form->QtSurface()->mapToGlobal(bounds.topLeft()), bounds.size());
    }

    QAccessible::Role role() const override { return RoleOf(m_control); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // An empty label shows nothing but its background.
        const bool shown = m_control->Visible() && m_form->Visible()
            && !(m_label && m_label->QtShownCaption().isEmpty());
        state.invisible = !shown;
        state.offscreen = !shown;
        state.disabled = !m_control->Enabled();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && m_button)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TextInterface && m_label)
            return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    // The arrow's press: a click as the mouse makes it, taken like the mouse's
    // from the queue, so that it waits for a running sequence to end and the
    // caller is answered at once.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction())
            return;
        TSpeedButton* button = m_button;
        QMetaObject::invokeMethod(m_form->QtWindow(), [button] { button->QtPress(); }, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A label's text, read-only, with no caret and no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return m_label->QtShownCaption().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(m_label->QtShownCaption().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    QAccessibleInterface* m_window;
    TForm* m_form;
    TGraphicControl* m_control;
    TLabel* m_label;
    TSpeedButton* m_button;
};

// A form's window: a frame named by its caption. Its children are the painted
// controls in creation order, then the windowed ones in tab order; the scroll
// area's inner parts it stands on stay out of sight.
class QtFormAccessible : public QAccessibleWidget {
public:
    QtFormAccessible(QWidget* window, TForm* form)
        : QAccessibleWidget(window, QAccessible::Window)
        , m_form(form)
    {
    }

    ~QtFormAccessible() override
    {
        for (const auto& [control, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        return static_cast<int>(Graphics().size() + m_form->QtWindowed().size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const std::vector<TGraphicControl*> graphics = Graphics();
        if (index < 0)
            return nullptr;
        const size_t i = static_cast<size_t>(index);
        if (i < graphics.size())
            return Of(graphics[i]);
        const auto& windowed = m_form->QtWindowed();
        if (i - graphics.size() < windowed.size())
            return QAccessible::queryAccessibleInterface(windowed[i - graphics.size()]->QtWidget());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0, n = childCount(); i < n; ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The windowed controls lie above the painted ones; of those, the last
        // created is on top.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* candidate = child(i);
            if (candidate && !candidate->state().invisible && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

    // The control's interface, or null for one left out.
    QAccessibleInterface* Of(TGraphicControl* control) const
    {
        if (RoleOf(control) == QAccessible::NoRole)
            return nullptr;
        auto found = m_children.find(control);
        if (found != m_children.end())
            return QAccessible::accessibleInterface(found->second);
        auto* iface = new QtGraphicAccessible(const_cast<QtFormAccessible*>(this), m_form, control);
        m_children.emplace(control, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

private:
    std::vector<TGraphicControl*> Graphics() const
    {
        std::vector<TGraphicControl*> shown;
        for (TGraphicControl* control : m_form->QtGraphics()) {
            if (RoleOf(control) != QAccessible::NoRole)
                shown.push_back(control);
        }
        return shown;
    }

    TForm* m_form;
    mutable std::unordered_map<const TGraphicControl*, QAccessible::Id> m_children;
};

QAccessibleInterface* FormFactory(const QString&, QObject* object)
{
    if (TForm* form = TForm::QtFormOf(object))
        return new QtFormAccessible(static_cast<QWidget*>(object), form);
    return nullptr;
}

QAccessibleInterface* InterfaceOf(TGraphicControl* control)
{
    auto* window = dynamic_cast<QtFormAccessible*>(
        QAccessible::queryAccessibleInterface(control->Owner()->QtWindow()));
    return window ? window->Of(control) : nullptr;
}

} // namespace

void QtInstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(FormFactory);
}

void QtCaptionShown(TLabel* label, const String& before)
{
    if (!Listened())
        return;
    QAccessibleInterface* iface = InterfaceOf(label);
    if (!iface)
        return;
    if (label->LiveStatus()) {
        QAccessibleTextUpdateEvent event(iface, 0, QtShownText(before), label->QtShownCaption());
        Send(&event);
    } else {
        QAccessibleEvent event(iface, QAccessible::NameChanged);
        Send(&event);
    }
}

void QtAccessibleVisibilityChanged(TGraphicControl* control)
{
    if (!Listened())
        return;
    if (QAccessibleInterface* iface = InterfaceOf(control)) {
        QAccessibleEvent event(iface, control->Visible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        Send(&event);
    }
}

void QtSetAccessibilityHook(std::function<void(QAccessibleEvent*)> hook) { eventHook = std::move(hook); }

String QtShownText(const String& caption)
{
    String shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after an ampersand shows (underlined); a last one hides.
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

} // namespace vcl
