#pragma once
// What one control is to assistive technology: its text, a painted control's
// interface (and the news its window tells inside a status), a windowed
// control's. The window's interface (Accessibility.cpp) makes them and follows
// the controls. Used by the layer's accessibility alone.

#include "Forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace vcl::accessible {

// Tells assistive technology (Accessibility.cpp): the layer's hook hears it too.
void Send(QAccessibleEvent* event);
// The interface of the control's window.
QAccessibleInterface* WindowOf(const TControl* control);
// The painted control's interface, or null for one left out.
QAccessibleInterface* GraphicOf(TGraphicControl* control);

// Done once the running sequence has ended, from the event loop (a wait reads
// the desktop's connection for its liveness pings, and the bus's calls come in
// with that reading).
void Later(const TControl* control, std::function<void()> deed);
// A text, a value or a cursor set through the bus acts at once, as the
// player's typing would, unless a sequence is running: then it waits for its
// end, as typing does.
void Act(const TControl* control, std::function<void()> deed);
// A press comes from outside the queue; like the mouse's it is taken from the
// queue, so that it waits for a running sequence to end and the caller is
// answered at once. Whether the control can be used is asked when it comes.
void QueuePress(TControl* control);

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


} // namespace vcl::accessible
