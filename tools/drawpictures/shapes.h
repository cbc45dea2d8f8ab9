// Shapes the pictures are built from.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace drawpictures {

// Fewer than two points give an empty path.
QPainterPath smoothPath(const QList<QPointF> &points, bool closed);
// Gives steps + 1 points, both ends included, so steps must not be zero.
QList<QPointF> arcPoints(qreal cx, qreal cy, qreal rx, qreal ry, qreal fromDeg, qreal toDeg,
                         int steps = 24);
// The round ends reach width / 2 beyond both points.
QPainterPath capsule(QPointF from, QPointF to, qreal width);
QPainterPath ellipsePath(QPointF centre, qreal rx, qreal ry);

} // namespace drawpictures
