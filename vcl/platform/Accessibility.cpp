#include "Accessibility.h"

#include "DesktopWait.h"
#include "Forms.h"
#include "System.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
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

QAccessibleInterface* WindowOf(const TControl* control)
{
    return QAccessible::queryAccessibleInterface(control->Owner()->QtWindow());
}

// The widget a control's deferred action goes with: its own, or for a painted
// control the surface it is painted on. A form destroyed before the action
// comes takes the action with it.
QObject* WidgetOf(const TControl* control)
{
    if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
        return windowed->QtWidget();
    return control->Owner()->QtSurface();
}

// Done once the running sequence has ended, from the event loop (a wait reads
// the desktop's connection for its liveness pings, and the bus's calls come in
// with that reading).
void Later(const TControl* control, std::function<void()> deed)
{
    QtAfterSequence(WidgetOf(control), 0, std::move(deed));
}

// A text, a value or a cursor set through the bus acts at once, as the
// player's typing would, unless a sequence is running: then it waits for its
// end, as typing does.
void Act(const TControl* control, std::function<void()> deed)
{
    if (QtInWaitService())
        Later(control, std::move(deed));
    else
        deed();
}

// A press comes from outside the queue; like the mouse's it is taken from the
// queue, so that it waits for a running sequence to end and the caller is
// answered at once. Whether the control can be used is asked when it comes.
void QueuePress(TControl* control)
{
    if (!control->QtUsable())
        return;
    Later(control, [control] { control->QtPress(); });
}

// The painted control's interface, or null for one left out.
QAccessibleInterface* GraphicOf(TGraphicControl* control);

// A control's text, as the control keeps it: read, and edited as a whole
// through the control, which takes an edit only as it takes typing. No part of
// it is selected for assistive technology.
class QtControlText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit QtControlText(TControl* control)
        : m_textControl(control)
    {
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return m_textControl->QtCursorPosition(); }
    void setCursorPosition(int position) override
    {
        Act(m_textControl, [control = m_textControl, position] {
            if (control->QtUsable())
                control->QtSetCursorPosition(position);
        });
    }
    QString text(int start, int end) const override { return m_textControl->QtText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(m_textControl->QtText().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        Act(m_textControl, [control = m_textControl, start, end, text] {
            String now = control->QtText();
            const int from = std::clamp(start, 0, static_cast<int>(now.size()));
            const int to = std::clamp(end, from, static_cast<int>(now.size()));
            control->QtEditText(now.replace(from, to - from, text));
        });
    }

private:
    TControl* m_textControl;
};

// One painted control. It has no Qt object of its own; its window's interface
// creates it and deletes it.
class QtGraphicAccessible : public QAccessibleInterface, public QAccessibleActionInterface, public QtControlText {
public:
    QtGraphicAccessible(QAccessibleInterface* window, TGraphicControl* control)
        : QtControlText(control)
        , m_window(window)
        , m_control(control)
        , m_toldSeen(control->QtSeen())
    {
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_control->Owner()->QtWindow()->windowHandle(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_window; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    using QtControlText::text;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_control->QtAccessibleName() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    // What the player cannot see has no place on the screen.
    QRect rect() const override
    {
        if (!m_control->QtSeen())
            return QRect();
        const QRect bounds = m_control->QtBounds();
        return QRect(m_control->Owner()->QtSurface()->mapToGlobal(bounds.topLeft()), bounds.size());
    }

    QAccessible::Role role() const override { return m_control->QtAccessibleRole(); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const bool seen = m_control->QtSeen();
        state.invisible = !seen;
        state.offscreen = !seen;
        state.disabled = !m_control->Enabled();
        return state;
    }

    // A label names the control it is for.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
        if (!(match & QAccessible::Labelled))
            return related;
        if (const TWinControl* named = m_control->QtLabelledControl()) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(named->QtWidget()))
                related.append({iface, QAccessible::Labelled});
        }
        return related;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && m_control->QtPressable())
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TextInterface && m_control->QtHasText())
            return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            QueuePress(m_control);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Tells of the control coming into sight or going out of it, once each time.
    void TellSeen()
    {
        const bool seen = m_control->QtSeen();
        if (seen == m_toldSeen)
            return;
        m_toldSeen = seen;
        QAccessibleEvent event(this, seen ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        Send(&event);
    }

private:
    QAccessibleInterface* m_window;
    TGraphicControl* m_control;
    bool m_toldSeen;
};

// A windowed control: Qt's widget, told of as the control says, with its
// window as its parent, and used from outside only as the player could use it.
class QtWindowedAccessible : public QAccessibleWidget, public QtControlText, public QAccessibleValueInterface {
public:
    // No virtual of the control is asked here: the control may still be in
    // the making when Qt first asks for its widget's interface.
    QtWindowedAccessible(QWidget* widget, TWinControl* control)
        : QAccessibleWidget(widget)
        , QtControlText(control)
        , m_control(control)
    {
    }

    QAccessibleInterface* parent() const override { return WindowOf(m_control); }
    // Its inner parts are its own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return m_control->QtAccessibleRole(); }

    // A hidden widget has no place on the screen either.
    QRect rect() const override { return widget()->isVisible() ? QAccessibleWidget::rect() : QRect(); }

    using QtControlText::text;
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_control->QtAccessibleName();
        if (t == QAccessible::Value && m_control->QtHasText())
            return m_control->QtText();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value && m_control->QtHasText())
            Act(m_control, [control = m_control, text] { control->QtEditText(text); });
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (m_control->QtHasText())
            state.editable = true;
        return state;
    }

    // Named by a label: the label is its label.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
        if (!(match & QAccessible::Label))
            return related;
        for (TGraphicControl* control : m_control->Owner()->QtGraphics()) {
            if (control->QtLabelledControl() != m_control)
                continue;
            if (QAccessibleInterface* label = GraphicOf(control))
                related.append({label, QAccessible::Label});
        }
        return related;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TextInterface:
            return m_control->QtHasText() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        case QAccessible::EditableTextInterface:
            return m_control->QtHasText() ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
        case QAccessible::ValueInterface:
            return m_control->QtValue() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (m_control->QtPressable())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (!m_control->QtUsable())
            return;
        if (name == pressAction() && m_control->QtPressable())
            QueuePress(m_control);
        else if (!QtInWaitService())
            QAccessibleWidget::doAction(name);
        else
            // Asked again once the sequence has ended, of the widget's interface then.
            Later(m_control, [widget = widget(), name] {
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget))
                    if (QAccessibleActionInterface* actions = iface->actionInterface())
                        actions->doAction(name);
            });
    }

    QVariant currentValue() const override { return m_control->QtValue()->value; }
    void setCurrentValue(const QVariant& value) override
    {
        Act(m_control, [control = m_control, number = value.toInt()] { control->QtSetValue(number); });
    }
    QVariant maximumValue() const override { return m_control->QtValue()->max; }
    QVariant minimumValue() const override { return m_control->QtValue()->min; }
    QVariant minimumStepSize() const override { return 1; }

private:
    TWinControl* m_control;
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
        for (const auto& [control, child] : m_children)
            QAccessible::deleteAccessibleInterface(child.id);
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
    QtGraphicAccessible* Of(TGraphicControl* control) const
    {
        if (control->QtAccessibleRole() == QAccessible::NoRole)
            return nullptr;
        auto found = m_children.find(control);
        if (found != m_children.end())
            return found->second.iface;
        auto* iface = new QtGraphicAccessible(const_cast<QtFormAccessible*>(this), control);
        m_children.emplace(control, Child{QAccessible::registerAccessibleInterface(iface), iface});
        return iface;
    }

    // Tells of every painted control assistive technology knows that came into
    // sight or went out of it.
    void TellSeen()
    {
        for (const auto& [control, child] : m_children)
            child.iface->TellSeen();
    }

private:
    struct Child {
        QAccessible::Id id;
        QtGraphicAccessible* iface;
    };

    std::vector<TGraphicControl*> Graphics() const
    {
        std::vector<TGraphicControl*> shown;
        for (TGraphicControl* control : m_form->QtGraphics()) {
            if (control->QtAccessibleRole() != QAccessible::NoRole)
                shown.push_back(control);
        }
        return shown;
    }

    TForm* m_form;
    mutable std::unordered_map<const TGraphicControl*, Child> m_children;
};

QAccessibleInterface* GraphicOf(TGraphicControl* control)
{
    auto* window = dynamic_cast<QtFormAccessible*>(WindowOf(control));
    return window ? window->Of(control) : nullptr;
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (TForm* form = TForm::QtFormOf(object))
        return new QtFormAccessible(static_cast<QWidget*>(object), form);
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (const TForm* form = TForm::QtFormOf(widget->window())) {
        for (TWinControl* control : form->QtWindowed()) {
            if (control->QtWidget() == widget)
                return new QtWindowedAccessible(widget, control);
        }
    }
    return nullptr;
}

// Follows the controls: what came into sight or went out of it, and the texts
// that reached the screen. A status speaks its new text; any other control
// tells that its name changed.
void ControlChanged(TControl* control, TControlChange change, const String& before)
{
    if (!Listened())
        return;
    auto* window = dynamic_cast<QtFormAccessible*>(WindowOf(control));
    if (!window)
        return;
    window->TellSeen();
    if (change != TControlChange::Text)
        return;
    const std::vector<TGraphicControl*>& graphics = control->Owner()->QtGraphics();
    const auto painted = std::find(graphics.begin(), graphics.end(), control);
    QtGraphicAccessible* iface = painted == graphics.end() ? nullptr : window->Of(*painted);
    if (!iface || !(*painted)->QtSeen())
        return;
    if (iface->role() == QAccessible::StatusBar) {
        QAccessibleTextUpdateEvent update(iface, 0, before, control->QtText());
        Send(&update);
    }
    // A client that keeps names learns the new one, the status's as well.
    QAccessibleEvent named(iface, QAccessible::NameChanged);
    Send(&named);
}

} // namespace

void QtInstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
    TControl::QtSetChangeHook(ControlChanged);
}

void QtSetAccessibilityHook(std::function<void(QAccessibleEvent*)> hook) { eventHook = std::move(hook); }

} // namespace vcl
