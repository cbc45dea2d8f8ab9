#include "WindowReports.h"

#include "Backend.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace vcl {

namespace {

const char* const leavingProperty = "vclLeaving";

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Input made while a handler runs waits in the queue. If the handler hides the
// window meanwhile, that input was meant for a window that is no longer there:
// Qt would still hand it to the hidden window's controls, and a close request
// to the window itself. Text from an input
// method skips the window: it goes straight to the control with the focus.
class QtHiddenWindowInput : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsInput(event->type()))
            return false;
        if (watched->isWindowType())
            return Hidden(static_cast<QWindow*>(watched));
        return event->type() == QEvent::InputMethod && Hidden(static_cast<QWidget*>(watched)->window()->windowHandle());
    }

private:
    static bool Hidden(const QWindow* window)
    {
        return !window || !window->isVisible() || window->property(leavingProperty).toBool();
    }
};

std::function<QRegion(QWidget*)> exposureSource;
std::optional<bool> compositorPlaces;

} // namespace

void QtDropInputWhileHidden(QWidget* window)
{
    static QtHiddenWindowInput* const filter = new QtHiddenWindowInput;
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(filter);
    for (QWidget* control : window->findChildren<QWidget*>())
        control->installEventFilter(filter);
}

void QtSetLeaving(QWidget* window, bool leaving)
{
    if (QWindow* handle = window->windowHandle())
        handle->setProperty(leavingProperty, leaving);
}

void QtInvalidateExposed(QWidget* window)
{
    QRegion exposed;
    if (exposureSource)
        exposed = exposureSource(window);
    else
        exposed = QtBackendInUse().TakeExposed(window);
    if (exposed.isEmpty())
        return;
    // Every widget under the area, each in its own coordinates: Qt leaves out
    // of a widget's repaint the parts its opaque children cover.
    window->update(exposed);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->update(exposed.translated(-child->mapTo(window, QPoint(0, 0))));
}

bool QtCompositorPlacesWindows()
{
    if (compositorPlaces)
        return *compositorPlaces;
    return QtBackendInUse().PlacesWindows();
}

void QtSetExposureSource(std::function<QRegion(QWidget*)> source) { exposureSource = std::move(source); }

void QtSetCompositorPlacesWindows(std::optional<bool> places) { compositorPlaces = places; }

} // namespace vcl
