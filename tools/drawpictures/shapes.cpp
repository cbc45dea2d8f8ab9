// Geometry helpers: curves and rods the organic outlines are made of.

#include "shapes.h"

#include <QLineF>
#include <QTransform>
#include <QtMath>

namespace drawpictures {

// A smooth curve through the points (Catmull-Rom turned into cubic Béziers): organic outlines
// such as faces, hair and hands are given as a handful of points and come out round.
QPainterPath smoothPath(const QList<QPointF> &points, bool closed)
{
    QPainterPath path;
    const int n = int(points.size());
    if (n < 2)
        return path;
    auto at = [&](int i) { return closed ? points[(i % n + n) % n] : points[qBound(0, i, n - 1)]; };
    path.moveTo(points[0]);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// Points on an ellipse; angles in degrees, growing clockwise on screen (y points down).
QList<QPointF> arcPoints(qreal cx, qreal cy, qreal rx, qreal ry, qreal fromDeg, qreal toDeg,
                         int steps)
{
    QList<QPointF> points;
    for (int i = 0; i <= steps; ++i) {
        const qreal a = qDegreesToRadians(fromDeg + (toDeg - fromDeg) * i / steps);
        points.append(QPointF(cx + rx * qCos(a), cy + ry * qSin(a)));
    }
    return points;
}

// A rod with round ends from one point to another: fingers, arms, legs.
QPainterPath capsule(QPointF from, QPointF to, qreal width)
{
    const QLineF axis(from, to);
    QPainterPath rod;
    rod.addRoundedRect(QRectF(-width / 2, -width / 2, axis.length() + width, width), width / 2,
                       width / 2);
    QTransform t;
    t.translate(from.x(), from.y());
    t.rotate(qRadiansToDegrees(qAtan2(to.y() - from.y(), to.x() - from.x())));
    return t.map(rod);
}

QPainterPath ellipsePath(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

} // namespace drawpictures
