#include "Accessibility.h"

#include "Application.h"
#include "AtSpi.h"
#include "DesktopWait.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "System.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <deque>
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

void Relay(QAccessibleEvent* event);

// Qt's bridge hears the event, as it would without the relay.
void ToQt(QAccessibleEvent* event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(Relay);
}

// Everything sent to assistive technology, the layer's and Qt's widgets', passes
// here on its way to Qt's bridge, which is told what it tells well; what Qt 6.4
// leaves out on the AT-SPI bus is told beside it (AtSpi.h). A screen reader
// keeps the states it was told: "visible" goes with "showing", or a control it
// met hidden stays invisible to it once shown; and a name change carries the
// name, which a screen reader reads from the event.
void Relay(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!QtAtSpiConnected() || !iface) {
        ToQt(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::NameChanged:
        QtAtSpiNameChanged(iface, iface->text(QAccessible::Name));
        break;
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
        ToQt(event);
        QtAtSpiStateChanged(iface, "visible", event->type() == QAccessible::ObjectShow);
        break;
    default:
        ToQt(event);
        break;
    }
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

// What a window's status has just told: the news of one frame, as a
// notification inside the status, which a screen reader speaks as it shows.
// It has no place on the screen; its window's interface creates it anew for
// each piece of news.
class QtNewsAccessible : public QAccessibleInterface {
public:
    QtNewsAccessible(QAccessibleInterface* status, const String& news)
        : m_status(status)
        , m_news(news)
    {
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_status->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_status; }
    void SetParent(QAccessibleInterface* status) { m_status = status; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_news : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    // It shows while its status does (on a window that shows).
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = state.offscreen = m_status->state().invisible;
        return state;
    }

private:
    QAccessibleInterface* m_status;
    String m_news;
};

// One painted control, for as long as it stays in sight or out of it. It has no
// Qt object of its own; its window's interface creates it and deletes it.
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
    // A status holds its latest news.
    QAccessibleInterface* child(int index) const override { return index == 0 ? m_news : nullptr; }
    int childCount() const override { return m_news ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child && child == m_news ? 0 : -1; }
    void SetNews(QAccessibleInterface* news) { m_news = news; }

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
    QStringList keyBindingsForAction(const QString&) const override
    {
        const String key = m_control->QtShortCut();
        return key.isEmpty() ? QStringList() : QStringList{key};
    }

    bool ToldSeen() const { return m_toldSeen; }
    // Tells of the control going out of sight.
    void TellHidden()
    {
        m_toldSeen = false;
        QAccessibleEvent event(this, QAccessible::ObjectHide);
        Send(&event);
    }

private:
    QAccessibleInterface* m_window;
    TGraphicControl* m_control;
    bool m_toldSeen;
    QAccessibleInterface* m_news = nullptr;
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

// One piece of news: a remark, or a purse's title and amount.
String Joined(const QStringList& items)
{
    String joined;
    for (const String& item : items) {
        if (!joined.isEmpty())
            joined += joined.back().isPunct() ? QStringLiteral(" ") : QStringLiteral(". ");
        joined += item.trimmed();
    }
    return joined;
}

// A form's window, named by its caption: the main form's a frame; any other,
// opened over it for a while, an alert, whose texts a screen reader reads
// whole as it opens (a dialog's only where they are three words or more). Its children are
// the painted controls in creation order, then the windowed ones in tab order;
// the scroll area's inner parts it stands on stay out of sight.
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
        for (const QAccessible::Id news : m_news)
            QAccessible::deleteAccessibleInterface(news);
    }

    QAccessible::Role role() const override
    {
        const TForm* main = Application->MainForm();
        return !main || main == m_form ? QAccessible::Window : QAccessible::AlertMessage;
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
    // sight or went out of it. One that comes into sight does so as a new
    // object: a screen reader keeps what it first learnt of an object, and of
    // one it met out of sight it learnt that it has no place on the screen.
    void TellSeen()
    {
        std::vector<TGraphicControl*> changed;
        for (const auto& [control, child] : m_children) {
            if (control->QtSeen() != child.iface->ToldSeen())
                changed.push_back(const_cast<TGraphicControl*>(control));
        }
        for (TGraphicControl* control : changed) {
            if (control->QtSeen())
                Renew(control);
            else
                m_children.at(control).iface->TellHidden();
        }
    }

    // What the frame being painted tells, in order.
    void AddNews(const String& news) { m_pending << news; }

    // Tells the news of the frame just painted, in one notification inside the
    // window's status, in place of the last; without a status in sight, nobody.
    void TellNews()
    {
        if (m_pending.isEmpty())
            return;
        const String news = Joined(m_pending);
        m_pending.clear();
        QtGraphicAccessible* status = nullptr;
        for (TGraphicControl* control : Graphics()) {
            if (control->QtAccessibleRole() == QAccessible::StatusBar && control->QtSeen()) {
                status = Of(control);
                break;
            }
        }
        if (!status)
            return;
        if (QAccessibleInterface* last = status->child(0)) {
            QtAtSpiChildrenChanged(status, false, 0, last);
            status->SetNews(nullptr);
        }
        auto* told = new QtNewsAccessible(status, news);
        m_news.push_back(QAccessible::registerAccessibleInterface(told));
        // A screen reader may still be asking about the last few pieces of news.
        while (m_news.size() > kNewsKept) {
            QAccessible::deleteAccessibleInterface(m_news.front());
            m_news.pop_front();
        }
        status->SetNews(told);
        QtAtSpiChildrenChanged(status, true, 0, told);
        QtAtSpiNameChanged(told, news);
        QAccessibleEvent shown(told, QAccessible::ObjectShow);
        Send(&shown);
        // Where Qt speaks UI Automation instead (Windows), it tells no object's
        // showing, but raises a notification for a text value change of the
        // status, which Narrator and NVDA speak as it comes.
        if (!QtAtSpiConnected()) {
            QAccessibleValueChangeEvent said(status, news);
            Send(&said);
        }
    }

private:
    struct Child {
        QAccessible::Id id;
        QtGraphicAccessible* iface;
    };

    static constexpr size_t kNewsKept = 4;

    std::vector<TGraphicControl*> Graphics() const
    {
        std::vector<TGraphicControl*> shown;
        for (TGraphicControl* control : m_form->QtGraphics()) {
            if (control->QtAccessibleRole() != QAccessible::NoRole)
                shown.push_back(control);
        }
        return shown;
    }

    // The control, come into sight, as a new object in the old one's place.
    void Renew(TGraphicControl* control)
    {
        const std::vector<TGraphicControl*> graphics = Graphics();
        const int index = static_cast<int>(std::find(graphics.begin(), graphics.end(), control) - graphics.begin());
        Child& child = m_children.at(control);
        const Child old = child;
        auto* fresh = new QtGraphicAccessible(this, control);
        if (auto* news = static_cast<QtNewsAccessible*>(old.iface->child(0))) {
            news->SetParent(fresh);
            fresh->SetNews(news);
        }
        child = Child{QAccessible::registerAccessibleInterface(fresh), fresh};
        QtAtSpiStateChanged(old.iface, "defunct", true);
        QtAtSpiChildrenChanged(this, false, index, old.iface);
        QAccessible::deleteAccessibleInterface(old.id);
        QtAtSpiChildrenChanged(this, true, index, fresh);
        QAccessibleEvent shown(fresh, QAccessible::ObjectShow);
        Send(&shown);
    }

    TForm* m_form;
    mutable std::unordered_map<const TGraphicControl*, Child> m_children;
    QStringList m_pending;
    std::deque<QAccessible::Id> m_news; // the news told lately, the latest last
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

// The control's interface, if assistive technology sees it.
QAccessibleInterface* InterfaceOf(QtFormAccessible* window, TControl* control)
{
    if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
        return QAccessible::queryAccessibleInterface(windowed->QtWidget());
    return window->Of(static_cast<TGraphicControl*>(control));
}

// Follows the controls: what came into sight or went out of it, the texts that
// reached the screen and the names given. A status speaks its new text; any
// other control tells that its name changed; a live one's text is news.
void ControlChanged(TControl* control, TControlChange change, const String&)
{
    if (!Listened())
        return;
    auto* window = dynamic_cast<QtFormAccessible*>(WindowOf(control));
    if (!window)
        return;
    window->TellSeen();
    if (change != TControlChange::Text && change != TControlChange::Name)
        return;
    QAccessibleInterface* iface = InterfaceOf(window, control);
    const auto* painted = dynamic_cast<const TGraphicControl*>(control);
    if (!iface || (painted && !painted->QtSeen()))
        return;
    // A status's new text is not told as a text change: a screen reader takes
    // a text changed beside the focus for where the player is, and speaks
    // the status's name as it changes from then on, twice with the news.
    if (change == TControlChange::Text) {
        if (const auto* label = dynamic_cast<const TLabel*>(control)) {
            if (label->LiveStatus())
                window->AddNews(label->QtShownCaption());
            else if (label->LiveTitle())
                window->AddNews(label->LiveTitle()->QtShownCaption() + QLatin1Char(' ') + label->QtShownCaption());
        }
    }
    // A client that keeps names learns the new one, the status's as well.
    QAccessibleEvent named(iface, QAccessible::NameChanged);
    Send(&named);
}

// A frame is painted: its news is told, in one.
void Painted(TForm* form)
{
    if (!Listened())
        return;
    if (auto* window = dynamic_cast<QtFormAccessible*>(QAccessible::queryAccessibleInterface(form->QtWindow())))
        window->TellNews();
}

} // namespace

void QtInstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
    QAccessible::installUpdateHandler(Relay);
    TControl::QtSetChangeHook(ControlChanged);
    TForm::QtSetPaintedHook(Painted);
}

void QtSetAccessibilityHook(std::function<void(QAccessibleEvent*)> hook) { eventHook = std::move(hook); }

} // namespace vcl
