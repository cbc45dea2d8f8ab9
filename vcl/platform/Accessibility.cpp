#include "Accessibility.h"

#include "AccessibleControls.h"
#include "Application.h"
#include "AtSpi.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace vcl {

namespace {

std::function<void(QAccessibleEvent*)> eventHook;

// Whether anybody would hear an event: with nobody listening nothing is built or sent.
bool Listened() { return eventHook || QAccessible::isActive(); }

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

} // namespace

namespace accessible {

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

} // namespace accessible

namespace {

using namespace accessible;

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

} // namespace

QAccessibleInterface* accessible::GraphicOf(TGraphicControl* control)
{
    auto* window = dynamic_cast<QtFormAccessible*>(WindowOf(control));
    return window ? window->Of(control) : nullptr;
}

namespace {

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
