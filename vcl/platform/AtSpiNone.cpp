// Where the program has no accessibility bus of AT-SPI's (Windows: Qt speaks
// UI Automation there), the layer has nothing of its own to tell it.

#include "AtSpi.h"

namespace vcl {

bool QtAtSpiConnected() { return false; }
void QtAtSpiStateChanged(QAccessibleInterface*, const char*, bool) {}
void QtAtSpiNameChanged(QAccessibleInterface*, const QString&) {}
void QtAtSpiChildrenChanged(QAccessibleInterface*, bool, int, QAccessibleInterface*) {}

} // namespace vcl

namespace vcl {

bool QtAtSpiTakeKey(QObject*, QEvent*) { return false; }
void QtAtSpiKeyReported(bool, int, unsigned, unsigned, unsigned) {}

} // namespace vcl
