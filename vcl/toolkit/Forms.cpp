#include "Forms.h"

#include "Application.h"
#include "Backend.h"
#include "DesktopWait.h"
#include "FormWindow.h"
#include "WindowReports.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>

namespace vcl {

namespace {
std::function<void(TForm*)> refreshHook;
TForm::QtPaintedHook paintedHook = nullptr;
} // namespace

TForm::TForm()
    : m_qtWindow(std::make_unique<QtFormWindow>(this))
    , m_qtSurface(new QtFormSurface(this))
{
    m_qtWindow->setWidget(m_qtSurface);
    m_font.OnChange = [this] { m_qtWindow->setFont(m_font.QtFont()); };
    m_qtWindow->setFont(m_font.QtFont());
    SetBorderIcons(m_borderIcons);
    ApplyGeometry();
}

TForm::~TForm()
{
    // Controls first: the windowed ones delete their widgets, children of the surface.
    m_graphic.clear();
    m_windowed.clear();
    m_components.clear();
    // Then the window, while the lists assistive technology may still ask about stand.
    m_qtWindow.reset();
}

String TForm::Caption() const { return m_qtWindow->windowTitle(); }
void TForm::SetCaption(const String& caption) { m_qtWindow->setWindowTitle(caption); }

// Once shown, the window's frame is the truth, hidden again or not: the player
// may have moved it, and it comes back where the player left it.
int TForm::Left() const { return m_shownBefore ? OuterFrame().x() : m_bounds.x(); }
int TForm::Top() const { return m_shownBefore ? OuterFrame().y() : m_bounds.y(); }
int TForm::Width() const { return m_shownBefore ? OuterFrame().width() : m_bounds.width(); }
int TForm::Height() const { return m_shownBefore ? OuterFrame().height() : m_bounds.height(); }

QRect TForm::OuterFrame() const { return m_qtWindow->frameGeometry().marginsAdded(m_uncounted); }

QPoint TForm::QtCorner(const QPoint& outer) const { return outer + QPoint(m_uncounted.left(), m_uncounted.top()); }
int TForm::ClientWidth() const { return m_qtWindow->width(); }
int TForm::ClientHeight() const { return m_qtWindow->height(); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    m_bounds = QRect(left, top, width, height);
    // Placed while hidden, the window shows next where it was placed.
    m_hiddenAt = m_bounds.topLeft();
    ApplyGeometry();
}

void TForm::ApplyGeometry()
{
    // move() places the outer frame, resize() sets the inner size: the frame
    // margins, known once the window manager has framed the window, make up the rest.
    // A window manager's caption bar may be taller than the classic one the
    // layouts were made for; the window then grows just enough to show its
    // controls without scroll bars, which stay for a window the player shrinks.
    m_qtWindow->move(QtCorner(m_bounds.topLeft()));
    const QMargins frame = m_frame + m_uncounted;
    const QSize inner(m_bounds.width() - frame.left() - frame.right(),
                      m_bounds.height() - frame.top() - frame.bottom());
    m_appliedInner = inner.expandedTo(m_qtSurface->minimumSize()).expandedTo(QSize(1, 1));
    m_qtWindow->resize(m_appliedInner);
}

void TForm::QtFrameChanged()
{
    // Maximized (a window manager may offer it though the form asks for no such
    // button), the window manager sizes the window: the controls keep their
    // places at the top left, and the laid-out frame comes back on restore.
    // Its state may reach us after its new frame, so a window sized otherwise
    // than asked is the window manager's doing too, and left as it is.
    if (m_qtWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect outer = m_qtWindow->frameGeometry();
    const QRect inner = m_qtWindow->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (frame == m_frame)
        return;
    m_frame = frame;
    if (inner.size() == m_appliedInner)
        ApplyGeometry();
}

void TForm::SetBorderIcons(const TBorderIcons& icons)
{
    m_borderIcons = icons;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
    if (icons.count(biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons.count(biMinimize))
            flags |= Qt::WindowMinimizeButtonHint;
        if (icons.count(biMaximize))
            flags |= Qt::WindowMaximizeButtonHint;
    } else {
        flags |= Qt::CustomizeWindowHint; // a caption bar with no buttons at all
    }
    m_qtWindow->setWindowFlags(flags);
}

void TForm::SetColor(TColor color)
{
    m_color = color;
    QtInvalidate(m_qtSurface->rect());
}

bool TForm::Visible() const { return m_qtWindow->isVisible() && !m_leaving; }

void TForm::Close()
{
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::Refresh()
{
    // The surface's changes were marked with update(); an update request sent
    // now paints them all, windowed controls included, and flushes them to the screen.
    // What another window uncovered meanwhile is painted with them.
    if (Visible()) {
        QtInvalidateExposed(m_qtWindow.get());
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(m_qtWindow.get(), &request);
    }
    if (refreshHook)
        refreshHook(this);
}

void TForm::QtSetRefreshHook(std::function<void(TForm*)> hook) { refreshHook = std::move(hook); }
void TForm::QtSetPaintedHook(QtPaintedHook hook) { paintedHook = hook; }

bool TForm::QtShortCut(const String& key)
{
    if (key.isEmpty() || !Visible())
        return false;
    for (auto it = m_graphic.rbegin(); it != m_graphic.rend(); ++it) {
        TGraphicControl* control = *it;
        if (control->QtUsable() && control->QtPressable()
            && control->QtShortCut().compare(key, Qt::CaseInsensitive) == 0) {
            control->QtPress();
            return true;
        }
    }
    return false;
}

TForm* TForm::QtFormOf(const QObject* window)
{
    const auto* formWindow = dynamic_cast<const QtFormWindow*>(window);
    return formWindow ? formWindow->Form() : nullptr;
}

QWidget* TForm::QtWindow() const { return m_qtWindow.get(); }
QWidget* TForm::QtSurface() const { return m_qtSurface; }

void TForm::QtAddGraphic(TGraphicControl* control)
{
    m_components.emplace_back(control);
    m_graphic.push_back(control);
}

void TForm::QtAddWindowed(TWinControl* control)
{
    m_components.emplace_back(control);
    m_windowed.push_back(control);
}

int TForm::QtTabOrder(const TWinControl* control) const
{
    return static_cast<int>(std::find(m_windowed.begin(), m_windowed.end(), control) - m_windowed.begin());
}

void TForm::QtSetTabOrder(TWinControl* control, int order)
{
    // The control takes the place asked for (or the last one) and the others
    // close up behind it, so that no two controls ever share a place.
    m_windowed.erase(std::find(m_windowed.begin(), m_windowed.end(), control));
    const size_t place = std::min(static_cast<size_t>(std::max(order, 0)), m_windowed.size());
    m_windowed.insert(m_windowed.begin() + static_cast<std::ptrdiff_t>(place), control);
    QtUpdateTabOrder();
}

void TForm::QtUpdateTabOrder()
{
    for (size_t i = 1; i < m_windowed.size(); ++i)
        QWidget::setTabOrder(m_windowed[i - 1]->QtWidget(), m_windowed[i]->QtWidget());
}

void TForm::QtInvalidate(const QRect& rect)
{
    m_qtSurface->update(rect);
}

void TForm::QtMoved(TGraphicControl* control) { m_moved.push_back(control); }

void TForm::QtMarkMoved()
{
    for (TGraphicControl* control : m_moved)
        control->QtMarkMovedBox();
    m_moved.clear();
}

void TForm::QtUpdateExtent()
{
    // The scroll range follows where the controls stand now.
    QRect extent;
    for (const auto& control : m_components)
        extent = extent.united(QRect(QPoint(0, 0), control->QtBounds().bottomRight()));
    if (extent == m_extent)
        return;
    m_extent = extent;
    m_qtSurface->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

void TForm::QtPaint(QPainter& painter, const QRegion& region)
{
    const QColor background = QtColor(m_color);
    for (const QRect& rect : region)
        painter.fillRect(rect, background);
    for (TGraphicControl* control : m_graphic) {
        const QRect bounds = control->QtBounds();
        if (!control->Visible() || !region.intersects(bounds))
            continue;
        painter.save();
        painter.translate(bounds.topLeft());
        painter.setClipRect(QRect(0, 0, bounds.width(), bounds.height()), Qt::IntersectClip);
        control->QtPaint(painter);
        painter.restore();
    }
    if (paintedHook)
        paintedHook(this);
}

TGraphicControl* TForm::QtControlAt(const QPoint& point) const
{
    // The last-created visible, enabled control under the point: the one painted on top.
    for (auto it = m_graphic.rbegin(); it != m_graphic.rend(); ++it) {
        TGraphicControl* control = *it;
        if (control->Visible() && control->Enabled() && control->QtBounds().contains(point))
            return control;
    }
    return nullptr;
}

void TForm::QtCloseRequested()
{
    // A close asked of a window the running handler has hidden meant a window
    // that is no longer there, as a click on it did.
    if (!Visible())
        return;
    if (Application->MainForm() == this)
        Close();
    else if (OnCloseRequest)
        OnCloseRequest();
    else
        Hide();
}

// The hand-off between windows: showing one and hiding another, each where
// the player left it, with what each window system needs for that (a window
// manager that forgets where a window stood, a compositor that puts a side
// window over the main one only while the main one is still on the screen).
void TForm::Show()
{
    // A window being mapped comes up on top by itself; only one already on the
    // screen, perhaps behind others, needs raising. Platforms that cannot stack
    // windows (offscreen) print a warning at every raise. A window whose hide
    // still waits never left the screen.
    const bool onScreen = m_qtWindow->isVisible();
    SetLeaving(false);
    // A window shown again comes back where it was hidden: a window manager
    // would otherwise take the inner corner for the outer one.
    if (!onScreen && m_shownBefore) {
        if (m_showAfresh)
            m_qtWindow->Renew();
        m_qtWindow->move(QtCorner(m_hiddenAt));
    }
    if (!m_shownBefore) {
        // Where the window system tells its frame beforehand, the window shows
        // at its outer size at once.
        const QMargins frame = QtBackendInUse().FrameBeforeShow(m_qtWindow.get());
        const QMargins uncounted = QtBackendInUse().UncountedFrame(m_qtWindow.get());
        if ((!frame.isNull() && frame != m_frame) || uncounted != m_uncounted) {
            if (!frame.isNull())
                m_frame = frame;
            m_uncounted = uncounted;
            ApplyGeometry();
        }
    }
    if (!onScreen && !m_borderIcons.count(biSystemMenu))
        QtBackendInUse().AskNoTitleButtons(m_qtWindow.get());
    if (!onScreen && QtCompositorPlacesWindows()) {
        // Where the compositor places every window, any other window belongs
        // to the main window, so that the compositor puts it over the main
        // window rather than wherever it puts a window of its own.
        TForm* main = Application->MainForm();
        m_qtWindow->winId();
        if (QWindow* window = m_qtWindow->windowHandle())
            window->setTransientParent(main && main != this && main->m_qtWindow->isVisible()
                    ? main->m_qtWindow->windowHandle() : nullptr);
        m_qtWindow->WatchFrames();
        m_firstFrameDue = true;
    }
    m_qtWindow->show();
    QtDropInputWhileHidden(m_qtWindow.get());
    if (onScreen)
        m_qtWindow->raise();
    m_qtWindow->activateWindow();
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // The first time a window shows, the focus goes to its lowest tab order.
    for (TWinControl* control : m_windowed) {
        if (control->Visible() && control->Enabled()) {
            control->SetFocus();
            break;
        }
    }
}

void TForm::Hide()
{
    if (m_leaving)
        return; // hidden already, waiting to leave the screen
    const bool onScreen = m_qtWindow->isVisible();
    if (onScreen) {
        m_hiddenAt = OuterFrame().topLeft();
        // A window manager that does not say what frame it drew (weston's) keeps
        // its own idea of where a hidden window stood, and maps it again 32 px
        // up and left of it, every time: the window is shown afresh instead, and
        // placed as it was the first time.
        m_showAfresh = !QtBackendInUse().FrameReported(m_qtWindow.get());
    }
    if (onScreen && QtCompositorPlacesWindows()) {
        // Such a compositor puts a window over the one it belongs to only if
        // that one is still on the screen when the new one first shows: the
        // hidden window counts as hidden at once (no input, not visible) and
        // leaves the screen once the windows shown meanwhile have shown, after
        // the running handler at the earliest, half a second later at the latest.
        SetLeaving(true);
        const unsigned leave = ++m_leaves;
        QtAfterSequence(m_qtWindow.get(), 0, [] { Application->QtFinishHides(); });
        QtAfterSequence(m_qtWindow.get(), 500, [this, leave] {
            if (leave == m_leaves)
                QtFinishHide();
        });
        return;
    }
    m_qtWindow->hide();
}

void TForm::QtFinishHide()
{
    if (!m_leaving)
        return;
    SetLeaving(false);
    m_qtWindow->hide();
}

void TForm::SetLeaving(bool leaving)
{
    if (leaving == m_leaving)
        return;
    m_leaving = leaving;
    QtSetLeaving(m_qtWindow.get(), leaving);
}

void TForm::QtFirstFrameShown()
{
    if (!m_firstFrameDue || !m_qtWindow->isVisible())
        return;
    m_firstFrameDue = false;
    Application->QtFinishHides();
}

} // namespace vcl
