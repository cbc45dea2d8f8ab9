#pragma once
// The stand-in window system: it serves Qt's offscreen platform and writes down
// every question the layer asks it, answering with what the test sets.

#include "Backend.h"

#include <QMargins>
#include <QRegion>
#include <QStringList>

namespace standin {

struct Record {
    QStringList asked; // the questions, in order, by name
    QRegion exposed; // handed over at the next TakeExposed
    bool bitmapStrikes = true;
};

Record& Asked();

} // namespace standin
