// The hundred-rouble note: its two sides, and the parts the emblem and the winnings reuse.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace drawpictures {

inline const QColor noteInk(104, 60, 34);
inline const QColor noteGreen(74, 120, 78);

void drawNotePaper(QPainter &p, const QRectF &note, qreal wavePhase);
void drawRosette(QPainter &p, QPointF centre, qreal rx, qreal ry, int petals, const QColor &ink);
void drawNoteValue(QPainter &p, QPointF baseline, qreal height, qreal weight);
void drawBanknoteFace(QPainter &p);
void drawBanknoteBack(QPainter &p);
QImage banknote(QSize size, void (*drawSide)(QPainter &));

} // namespace drawpictures
