#pragma once
// What assistive technology (a screen reader, a magnifier) sees of the forms.
// Windowed controls are Qt widgets and speak for themselves; the graphic
// controls are painted by their form, so the form's window tells of them:
// each is a child of its window, in creation order, before the windowed ones.

#include "Controls.h"

#include <functional>

class QAccessibleEvent;

namespace vcl {

class TLabel;

// Makes every form's window tell assistive technology of its painted controls.
void QtInstallAccessibility();

// A label's new caption has reached the screen; before is the one shown until now.
// A live status announces it with an event that carries the text, so that a
// screen reader speaks it even while the game is busy; any other label tells
// that its name changed.
void QtCaptionShown(TLabel* label, const String& before);

// A graphic control appeared or disappeared.
void QtAccessibleVisibilityChanged(TGraphicControl* control);

// Sees every event the layer sends to assistive technology. While it is set the
// events are made even when no assistive technology listens (tests record them).
void QtSetAccessibilityHook(std::function<void(QAccessibleEvent*)> hook);

// The text a caption shows: an ampersand alone hides, two show one.
String QtShownText(const String& caption);

} // namespace vcl
