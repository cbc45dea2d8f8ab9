// What the controls' interfaces put off or queue (AccessibleControls.h).

#include "AccessibleControls.h"

#include "DesktopWait.h"
#include "Forms.h"
#include "System.h"

namespace vcl::accessible {

namespace {

// The widget a control's deferred action goes with: its own, or for a painted
// control the surface it is painted on. A form destroyed before the action
// comes takes the action with it.
QObject* WidgetOf(const TControl* control)
{
    if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
        return windowed->QtWidget();
    return control->Owner()->QtSurface();
}

} // namespace

void Later(const TControl* control, std::function<void()> deed)
{
    QtAfterSequence(WidgetOf(control), 0, std::move(deed));
}

void Act(const TControl* control, std::function<void()> deed)
{
    if (QtInWaitService())
        Later(control, std::move(deed));
    else
        deed();
}

void QueuePress(TControl* control)
{
    if (!control->QtUsable())
        return;
    Later(control, [control] { control->QtPress(); });
}

} // namespace vcl::accessible
