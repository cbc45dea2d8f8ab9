// The hand-off between windows: showing one and hiding another, each where
// the player left it, with what each window system needs for that (a window
// manager that forgets where a window stood, a compositor that puts a side
// window over the main one only while the main one is still on the screen).

#include "Forms.h"

#include "DesktopWait.h"
#include "FormWindow.h"
#include "WindowSystem.h"

#include <algorithm>

namespace vcl {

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
        const QMargins frame = QtFrameBeforeShow(m_qtWindow.get());
        const QMargins uncounted = QtUncountedFrame(m_qtWindow.get());
        if ((!frame.isNull() && frame != m_frame) || uncounted != m_uncounted) {
            if (!frame.isNull())
                m_frame = frame;
            m_uncounted = uncounted;
            ApplyGeometry();
        }
    }
    if (!onScreen && !m_borderIcons.count(biSystemMenu))
        QtAskNoTitleButtons(m_qtWindow.get());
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
        m_showAfresh = !QtFrameReported(m_qtWindow.get());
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

void TApplication::QtFinishHides()
{
    const auto due = [](const std::unique_ptr<TForm>& form) { return form->Visible() && form->QtFirstFrameDue(); };
    if (std::any_of(m_forms.begin(), m_forms.end(), due))
        return;
    for (const std::unique_ptr<TForm>& form : m_forms)
        form->QtFinishHide();
}

} // namespace vcl
