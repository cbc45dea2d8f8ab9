#pragma once
// The two Qt widgets behind every form: the window, and the surface the
// controls stand on. Qt-facing; used by the form's own units.

#include "Controls.h"
#include "DesktopWait.h"
#include "Forms.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QWindow>

namespace vcl {

// The surface the controls stand on: it paints the graphic controls and
// hands them the mouse; the windowed controls are its child widgets.
class QtFormSurface : public QWidget {
public:
    explicit QtFormSurface(TForm* form)
        : m_form(form)
    {
        setMouseTracking(true); // for the flat buttons' frame under the pointer
        setFocusPolicy(Qt::NoFocus);
        // It fills all it paints with the form's colour, and it covers the
        // scroll area's viewport: Qt need not paint the viewport beneath it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_form->QtPaint(painter, event->region());
    }

    // The receiving control is decided here, when the event is taken from the
    // queue, so a click queued during a sequence lands on what stands there now.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_captured = m_form->QtControlAt(event->position().toPoint());
        if (m_captured) {
            const QPoint p = Local(m_captured, event);
            m_captured->QtMouseDown(p.x(), p.y());
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        TGraphicControl* under = m_form->QtControlAt(event->position().toPoint());
        if (under != m_hovered) {
            if (m_hovered)
                m_hovered->QtMouseLeave();
            m_hovered = under;
            if (m_hovered)
                m_hovered->QtMouseEnter();
        }
        if (m_captured) {
            const QPoint p = Local(m_captured, event);
            m_captured->QtMouseMove(p.x(), p.y());
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !m_captured)
            return;
        TGraphicControl* control = m_captured;
        m_captured = nullptr;
        const QPoint p = Local(control, event);
        control->QtMouseUp(p.x(), p.y());
    }

    void leaveEvent(QEvent*) override
    {
        if (m_hovered)
            m_hovered->QtMouseLeave();
        m_hovered = nullptr;
    }

private:
    // The pointer in the control's own coordinates.
    static QPoint Local(const TGraphicControl* control, const QMouseEvent* event)
    {
        return event->position().toPoint() - control->QtBounds().topLeft();
    }

    TForm* m_form;
    TGraphicControl* m_captured = nullptr;
    TGraphicControl* m_hovered = nullptr;
};

// The window: a scroll area, so that a window made smaller than its controls scrolls.
class QtFormWindow : public QScrollArea {
public:
    explicit QtFormWindow(TForm* form)
        : m_form(form)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setFocusPolicy(Qt::NoFocus);
    }

    TForm* Form() const { return m_form; }

    // Gives the hidden window a new window-system window, which the window
    // manager frames and places as a window it has never seen.
    void Renew() { destroy(); }

    // Tells the form when the window-system window shows its first frame after a show.
    void WatchFrames()
    {
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt paints the window as it handles the event: the frame is on its way
        // to the screen once that is done.
        if (event->type() == QEvent::Expose && watched == windowHandle())
            QtAfterSequence(this, 0, [this] {
                if (windowHandle() && windowHandle()->isExposed())
                    m_form->QtFirstFrameShown();
            });
        return QScrollArea::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        // Every paint of the window's changes, Refresh's or Qt's own, starts
        // with an update request; a shown window is painted whole.
        switch (event->type()) {
        case QEvent::UpdateRequest:
        case QEvent::Show:
        case QEvent::Hide:
            m_form->QtMarkMoved();
            break;
        default:
            break;
        }
        const bool handled = QScrollArea::event(event);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            m_form->QtFrameChanged();
            break;
        default:
            break;
        }
        return handled;
    }

    // The window itself holds the focus when no control has it. Keys then do
    // nothing but Tab, which moves to the controls, and a painted button's
    // shortcut, which a focused control that has no use for the key passes on
    // here as well: the window's scroll bars do not follow the keyboard.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->isAutoRepeat() || !m_form->QtShortCut(event->text()))
            event->ignore();
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The program decides what a close means; the window never just vanishes.
        event->ignore();
        m_form->QtCloseRequested();
    }

private:
    TForm* m_form;
};

} // namespace vcl
