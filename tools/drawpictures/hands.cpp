// The cheat's hand, 70 × 75, fingers down: flat light yellow, black outline, white around.
// White is the transparent colour of this picture, so it is drawn without antialiasing and
// no white may be left enclosed by the hand.

#include "pictures.h"

#include "shapes.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

namespace drawpictures {

namespace {

const QRgb handWhite = qRgb(255, 255, 255);
const QRgb handYellow = qRgb(255, 255, 128);
const QRgb handBlack = qRgb(0, 0, 0);

struct Finger
{
    QPointF base;
    QPointF tip;
};

// Little finger on the left, the thumb on the right: the back of a right hand reaching down.
QList<Finger> handFingers()
{
    return {{{20, 40}, {17.5, 59}}, {{29.5, 40}, {28.2, 66}}, {{39, 40}, {39, 70}},
            {{48.5, 40}, {50, 66}}};
}

const qreal fingerWidth = 9;
const QPointF thumbBase(45, 20);
const QPointF thumbTip(63.5, 40);

QPainterPath handSilhouette()
{
    QPainterPath hand;
    hand.addRect(QRectF(17, 0, 36, 10)); // the cuff of the sleeve
    hand = hand.united(smoothPath({{22, 8}, {48, 8}, {50, 18}, {51, 30}, {52, 40}, {48, 45},
                                   {24, 45}, {15, 42}, {16, 30}, {19, 18}},
                                  true));
    for (const Finger &f : handFingers())
        hand = hand.united(capsule(f.base, f.tip, fingerWidth));
    return hand.united(capsule(thumbBase, thumbTip, 10));
}

// Every yellow pixel that touches white (also diagonally) turns black: a one-pixel outline that
// is closed by construction and keeps yellow away from the transparent white.
void outlineHand(QImage &image)
{
    const QImage before = image.copy();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (before.pixel(x, y) != handYellow)
                continue;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (before.rect().contains(nx, ny) && before.pixel(nx, ny) == handWhite)
                        image.setPixel(x, y, handBlack);
                }
            }
        }
    }
}

// The nail at a finger's tip, seen from the back of the hand, lying along the finger.
void drawNail(QPainter &p, QPointF base, QPointF tip, qreal halfWidth, qreal length)
{
    const QPointF along = (tip - base) / QLineF(base, tip).length();
    const QPointF across(-along.y(), along.x());
    const QPointF top = tip - along * length;
    QPainterPath nail;
    nail.moveTo(top - across * halfWidth);
    nail.lineTo(top + across * halfWidth);
    nail.lineTo(top + across * halfWidth + along * (length - 2.5));
    nail.quadTo(tip + along * 1.2, top - across * halfWidth + along * (length - 2.5));
    nail.closeSubpath();
    p.drawPath(nail);
}

void drawHandDetails(QPainter &p)
{
    p.setPen(QPen(QColor(handBlack), 1));
    p.setBrush(Qt::NoBrush);
    // The cuff: a double hem, a seam and a button, so it reads as cloth and not skin.
    p.drawLine(17, 10, 52, 10);
    p.drawLine(17, 8, 52, 8);
    p.drawLine(40, 0, 40, 7);
    p.drawEllipse(QPointF(45.5, 4), 1.5, 1.5);

    // Where neighbouring fingers lie together, a line from the knuckles down to the gap.
    const QList<Finger> fingers = handFingers();
    for (int i = 0; i + 1 < fingers.size(); ++i) {
        const QPointF top = (fingers[i].base + fingers[i + 1].base) / 2;
        p.drawLine(top + QPointF(0, 4), top + QPointF(0, 12));
    }

    for (const Finger &f : fingers) {
        const QPointF along = (f.tip - f.base) / QLineF(f.base, f.tip).length();
        const QPointF across(-along.y(), along.x());
        // Knuckle wrinkles half-way down the finger.
        const QPointF middle = f.base + (f.tip - f.base) * 0.52;
        p.drawLine(middle - across * 2, middle + across * 2);
        p.drawLine(middle - across * 1.5 + along * 2, middle + across * 1.5 + along * 2);
        drawNail(p, f.base, f.tip, 2.5, 5.5);
    }

    // The thumb: its joint and its nail.
    const QPointF along = (thumbTip - thumbBase) / QLineF(thumbBase, thumbTip).length();
    const QPointF across(-along.y(), along.x());
    const QPointF joint = thumbBase + (thumbTip - thumbBase) * 0.55;
    p.drawLine(joint - across * 2.5, joint + across * 2.5);
    drawNail(p, thumbBase, thumbTip, 2.8, 6);
}

} // namespace

QImage handDown()
{
    QImage image(70, 75, QImage::Format_RGB32);
    image.fill(handWhite);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(handYellow));
        p.drawPath(handSilhouette());
    }
    outlineHand(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawHandDetails(p);
    return image;
}

} // namespace drawpictures
