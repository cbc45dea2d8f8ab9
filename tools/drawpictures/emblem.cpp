// The emblem: a banknote above three grey cups on green cloth, the ball under the middle cup;
// and the menu's icon, the same figures without the cloth. Drawn in a 64 × 64 square of units
// so that every size of icon gets real vector shapes.

#include "pictures.h"

#include "banknotes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace drawpictures {

namespace {

const QColor clothShadow(10, 120, 24);

void drawCup(QPainter &p, qreal centreX, qreal top, qreal bottom)
{
    const qreal topHalf = 6, bottomHalf = 8.5;
    // A cup stands upside down: narrow closed bottom up, wide rim on the cloth.
    QPainterPath body;
    body.moveTo(centreX - topHalf, top + 2);
    body.quadTo(centreX, top - 1.5, centreX + topHalf, top + 2);
    body.lineTo(centreX + bottomHalf, bottom - 2);
    body.quadTo(centreX, bottom + 1, centreX - bottomHalf, bottom - 2);
    body.closeSubpath();

    QLinearGradient shade(centreX - bottomHalf, 0, centreX + bottomHalf, 0);
    shade.setColorAt(0, QColor(150, 150, 150));
    shade.setColorAt(0.3, QColor(226, 226, 226));
    shade.setColorAt(1, QColor(96, 96, 96));
    p.setPen(QPen(QColor(40, 40, 40), 0.8));
    p.setBrush(shade);
    p.drawPath(body);

    // The rim: a band round the mouth of the cup.
    p.setPen(QPen(QColor(70, 70, 70), 1.0));
    QPainterPath rim;
    rim.moveTo(centreX - bottomHalf + 0.6, bottom - 5.5);
    rim.quadTo(centreX, bottom - 2.5, centreX + bottomHalf - 0.6, bottom - 5.5);
    p.drawPath(rim);
}

// The banknote of the emblem: the same note without its small lettering, which would only
// be noise at icon sizes, and with a bigger value.
void drawEmblemNote(QPainter &p)
{
    const QRectF note(0, 0, 100, 43);
    drawNotePaper(p, note, 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(noteInk, 2.4));
    p.drawRect(note.adjusted(1.2, 1.2, -1.2, -1.2));
    p.setPen(QPen(noteInk, 1.2));
    p.setBrush(QColor(246, 240, 220));
    p.drawEllipse(QPointF(21, 21.5), 13, 14);
    drawRosette(p, QPointF(21, 21.5), 11, 4.5, 6, noteGreen);
    drawNoteValue(p, QPointF(42, 33), 23, 4.4);
}

// The banknote, the three cups and the ball, with their shadows in `shadow`, in the 64-unit
// square; what lies under them is the caller's.
void drawFigures(QPainter &p, const QColor &shadow)
{
    // The banknote, slightly smaller than the square is wide.
    p.save();
    p.translate(7, 2.5);
    p.scale(0.5, 0.5);
    p.fillRect(QRectF(1.5, 2, 100, 43), QColor(0, 0, 0, 70)); // its shadow on the cloth
    drawEmblemNote(p);
    p.restore();

    // Shadows on the cloth first, then the cups, then the ball in front.
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    for (const qreal x : {12.0, 32.0, 52.0}) // the light falls from the upper left
        p.drawEllipse(QPointF(x + 2.5, 49.5), 9.5, 2.2);
    for (const qreal x : {12.0, 32.0, 52.0})
        drawCup(p, x, 29, 50);

    p.setBrush(shadow);
    p.drawEllipse(QPointF(32.8, 59.6), 3.8, 1.4);
    QRadialGradient ball(31, 55.6, 4);
    ball.setColorAt(0, QColor(120, 120, 120));
    ball.setColorAt(0.35, QColor(20, 20, 20));
    ball.setColorAt(1, Qt::black);
    p.setBrush(ball);
    p.drawEllipse(QPointF(32, 56.8), 3.4, 3.4);
}

void drawEmblem(QPainter &p)
{
    QRadialGradient cloth(32, 40, 44);
    cloth.setColorAt(0, clothGreen.lighter(112));
    cloth.setColorAt(1, clothGreen);
    p.fillRect(QRectF(0, 0, 64, 64), cloth);
    drawFigures(p, clothShadow);
}

} // namespace

QImage emblem(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(clothGreen);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    drawEmblem(p);
    return image;
}

// The icon from 32 pixels on: the emblem's note, cups and ball without the cloth, so that the
// icon has the shape of what it shows on whatever the menu or dock is. Drawn whole, the figures reach
// from 3.1 to 64 units across (the right cup's shadow) and from 2.5 to 61.5 down; they are
// fitted into the square less a sixteenth on each side, the margin the desktop icon guidelines
// leave round an icon's shape, with a little to spare for the anti-aliased edges.
static QImage menuIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    const qreal fit = 55.0 / 61.0;
    p.translate(32, 32);
    p.scale(fit, fit);
    p.translate(-33.5, -32);
    drawFigures(p, QColor(0, 0, 0, 60));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The smallest icons, for menus and title bars. At 16 and 24 pixels the banknote is noise and
// grey cups fade into a light menu, so these show only the cups and the ball, laid on the pixel
// grid: the cups red as on the table, each outlined in dark red so that it keeps its edge on
// white, and the black ball ringed with light grey so that it keeps its edge on a dark panel.
static QImage smallIcon(int size)
{
    // Measured in whole pixels for each size: a cup's width, the step from one cup to the next
    // (one less than the width at 16, where neighbouring cups share an edge pixel), a cup's
    // height and the ball's width inside its ring.
    struct Layout { int cup, step, height, ball; };
    const Layout at = size < 24 ? Layout{5, 4, 8, 4} : Layout{7, 7, 12, 6};
    const int left = (size - 2 * at.step - at.cup) / 2;
    const int top = (size - at.height - at.ball - 2) / 2;

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Pixel edges lie on whole coordinates; a one-pixel pen runs along pixel centres.
    p.setPen(QPen(QColor(110, 0, 0), 1));
    const qreal inset = at.cup / 4.0; // the narrow closed end, up
    for (int i = 0; i < 3; ++i) {
        const qreal x0 = left + i * at.step + 0.5, x1 = x0 + at.cup - 1;
        const qreal y0 = top + 0.5, y1 = top + at.height - 0.5;
        QPainterPath body;
        body.moveTo(x0, y1);
        body.lineTo(x0 + inset, y0 + 1);
        body.quadTo((x0 + x1) / 2, y0 - 0.5, x1 - inset, y0 + 1);
        body.lineTo(x1, y1);
        body.closeSubpath();
        QLinearGradient shade(x0, 0, x1, 0);
        shade.setColorAt(0, QColor(255, 90, 90));
        shade.setColorAt(0.4, QColor(255, 0, 0));
        shade.setColorAt(1, QColor(200, 0, 0));
        p.setBrush(shade);
        p.drawPath(body);
    }
    // The ball in whole pixels, so that its black stays black at four pixels across.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const QRect ball((size - at.ball) / 2, top + at.height + 1, at.ball, at.ball);
    p.setBrush(QColor(215, 215, 215));
    p.drawEllipse(ball.adjusted(-1, -1, 1, 1));
    p.setBrush(Qt::black);
    p.drawEllipse(ball);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The icon in the size a menu, a title bar or a task switcher asks for: the small drawing up
// to 24 pixels, the emblem's figures from 32 on.
QImage icon(int size)
{
    return size <= 24 ? smallIcon(size) : menuIcon(size);
}

} // namespace drawpictures
