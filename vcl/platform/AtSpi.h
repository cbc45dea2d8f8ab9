#pragma once
// The accessibility bus of a Linux desktop (AT-SPI), where Qt's bridge tells
// screen readers of the program. Qt 6.4's bridge leaves out some of what a
// screen reader keeps up to date by: the "visible" state beside "showing", the
// new name in a name change (it sends the object instead), and where in its
// parent a child came or went. The layer tells these itself, on the bridge's
// own connection, so that they come from the program as Qt's do. Where there is
// no such bus (Windows), or nobody listens, nothing is sent.

#include <QString>

class QAccessibleInterface;
class QEvent;
class QObject;

namespace vcl {

// Whether the bridge is connected to the bus.
bool QtAtSpiConnected();
// object:state-changed:<state> of the object.
void QtAtSpiStateChanged(QAccessibleInterface* object, const char* state, bool on);
// object:property-change:accessible-name, carrying the name.
void QtAtSpiNameChanged(QAccessibleInterface* object, const QString& name);
// object:children-changed:add or :remove of the child at the index.
void QtAtSpiChildrenChanged(QAccessibleInterface* parent, bool added, int index, QAccessibleInterface* child);

} // namespace vcl

namespace vcl {

// A screen reader hears every key before the program does, and keeps those of
// its own commands: on AT-SPI the program asks the bus, key by key, whether
// the screen reader keeps it. Qt 6.4's bridge asks as it delivers the key,
// which a running sequence puts off to its end (the screen reader then hears
// nothing until the sequence is over), and gives up after 100 ms with a line
// on standard error. The layer asks itself instead, with time to spare: as Qt
// delivers a key, or, while a sequence runs, as soon as the window system
// reports it beside Qt (QtAtSpiKeyReported). A key the screen reader does not
// keep reaches the game as it would have, once the sequence has ended.

// Takes a key Qt is about to deliver to a window: true if it is the layer's now.
bool QtAtSpiTakeKey(QObject* receiver, QEvent* event);
// A key the window system reported while a sequence runs: pressed or released,
// its key code, its key symbol, the window system's modifier state and time.
void QtAtSpiKeyReported(bool press, int keycode, unsigned keysym, unsigned state, unsigned time);

} // namespace vcl
