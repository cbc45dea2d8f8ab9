#pragma once
// The windows: a form, its controls painted and placed, its showing and hiding.

#include "Controls.h"

#include <QMargins>
#include <QRegion>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QObject;
class QWidget;

namespace vcl {

class QtFormWindow;
class QtFormSurface;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = std::set<TBorderIcon>;

class TForm {
public:
    TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    String Caption() const;
    void SetCaption(const String& caption);

    // The outer frame, in screen coordinates: caption bar and borders included.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    // The inner area the controls stand on.
    int ClientWidth() const;
    int ClientHeight() const;

    // Title-bar buttons. Set them before the window is first shown.
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(const TBorderIcons& icons);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // The window font; controls created afterwards start from a copy of it.
    TFont& Font() { return m_font; }

    bool Visible() const;
    // Makes the window visible and brings it to the front; does not wait.
    void Show();
    void Hide();
    // On the application's main form: ends the program once the running
    // handler returns. On any other form: hides it.
    void Close();
    // Paints everything that changed since the last paint before it returns.
    void Refresh();

    // Called when the window manager asks to close this window (not the main
    // form, whose close always ends the program). Unset, the window hides.
    std::function<void()> OnCloseRequest;

    // Qt-facing internals, for the controls and for tests.
    QWidget* QtWindow() const;
    QWidget* QtSurface() const;
    void QtAddGraphic(TGraphicControl* control);
    void QtAddWindowed(TWinControl* control);
    int QtTabOrder(const TWinControl* control) const;
    void QtSetTabOrder(TWinControl* control, int order);
    void QtUpdateTabOrder();
    void QtInvalidate(const QRect& rect);
    // A graphic control moved since the last paint; its new box is marked by
    // QtMarkMoved, just before the window paints.
    void QtMoved(TGraphicControl* control);
    void QtMarkMoved();
    void QtUpdateExtent();
    void QtPaint(QPainter& painter, const QRegion& region);
    TGraphicControl* QtControlAt(const QPoint& point) const;
    void QtFrameChanged();
    void QtCloseRequested();
    // The window's first frame since it was shown is on the screen.
    void QtFirstFrameShown();
    bool QtFirstFrameDue() const { return m_firstFrameDue; }
    // Takes the window off the screen if its hide waits for another window (see Hide).
    void QtFinishHide();
    const std::vector<TGraphicControl*>& QtGraphics() const { return m_graphic; } // in creation order
    const std::vector<TWinControl*>& QtWindowed() const { return m_windowed; } // in tab order
    // The form whose window this is, or null.
    static TForm* QtFormOf(const QObject* window);
    // Watches every Refresh of every form (tests record frames with it).
    static void QtSetRefreshHook(std::function<void(TForm*)> hook);
    // Hears the end of every paint of every form's window, once its controls
    // have painted (assistive technology tells a frame's news then, in one).
    using QtPaintedHook = void (*)(TForm* form);
    static void QtSetPaintedHook(QtPaintedHook hook);
    // Presses the usable painted control whose shortcut is the key; false if none.
    bool QtShortCut(const String& key);

private:
    void ApplyGeometry();
    // The outer frame as the window system counts it, and the corner Qt places
    // for a given outer corner (they differ by what Qt's frame leaves out).
    QRect OuterFrame() const;
    QPoint QtCorner(const QPoint& outer) const;
    // Hidden, but on the screen a moment longer (see Hide): for the game and
    // for input, the window counts as hidden.
    void SetLeaving(bool leaving);

    std::unique_ptr<QtFormWindow> m_qtWindow;
    QtFormSurface* m_qtSurface;
    std::vector<std::unique_ptr<TControl>> m_components;
    std::vector<TGraphicControl*> m_graphic;
    std::vector<TWinControl*> m_windowed; // in tab order
    std::vector<TGraphicControl*> m_moved; // since the last paint
    QRect m_extent;
    QRect m_bounds{0, 0, 320, 240};
    QMargins m_frame;
    QMargins m_uncounted; // the outer frame's part that Qt's frame geometry leaves out
    QSize m_appliedInner; // the inner size last asked of the window system
    TBorderIcons m_borderIcons{biSystemMenu, biMinimize, biMaximize};
    TColor m_color = clBtnFace;
    TFont m_font;
    bool m_shownBefore = false;
    QPoint m_hiddenAt; // the outer corner when last hidden, or placed since
    bool m_showAfresh = false; // in a new window-system window when shown again
    bool m_leaving = false; // hidden, but on the screen until the windows shown meanwhile show
    unsigned m_leaves = 0; // hides that waited so far
    bool m_firstFrameDue = false; // shown, its first frame not yet on the screen
};

} // namespace vcl
