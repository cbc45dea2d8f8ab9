#pragma once
// What assistive technology (a screen reader, a magnifier) sees of the forms.
// Each control says what it is; this tells it on. A form's window is a frame
// named by its caption; its children are the painted controls in creation
// order, then the windowed ones in tab order, each with the window as its
// parent. Only what the player can see has a place on the screen, and changes
// are told only of what the player sees.

#include <functional>

class QAccessibleEvent;

namespace vcl {

// Makes every form's window and windowed control tell assistive technology of
// itself, and follows the controls' changes.
void QtInstallAccessibility();

// Sees every event the layer sends to assistive technology. While it is set the
// events are made even when no assistive technology listens (tests record them).
void QtSetAccessibilityHook(std::function<void(QAccessibleEvent*)> hook);

} // namespace vcl
