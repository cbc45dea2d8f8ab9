// The game-over pictures.
//
// The winnings: a hand holding a fan of banknotes up, on green cloth. 150 × 180.

#include "pictures.h"

#include "banknotes.h"
#include "shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace drawpictures {

namespace {

const QColor skin(246, 206, 166);
const QColor skinShade(222, 172, 130);
const QColor skinLine(126, 72, 42);

void drawBanknoteFan(QPainter &p, QPointF pivot)
{
    const qreal scale = 1.0;
    const qreal noteLength = 100 * scale, noteWidth = 43 * scale;
    for (const qreal angle : {-30.0, -15.0, 0.0, 15.0, 30.0}) {
        p.save();
        p.translate(pivot);
        p.rotate(angle);
        // The note lies along the radius, its short edge near the hand.
        p.translate(-noteWidth / 2, -12);
        p.rotate(-90);
        p.fillRect(QRectF(-1.5, 2, noteLength, noteWidth), QColor(0, 60, 0, 90)); // shadow
        p.scale(scale, scale);
        drawBanknoteFace(p);
        p.setPen(QPen(noteInk.darker(140), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, 0, 100, 43));
        p.restore();
    }
}

// A fist seen from the finger side: four bent fingers stacked, the thumb over the top one
// pressing the notes, the wrist going down into a shirt cuff and a jacket sleeve.
void drawHoldingHand(QPainter &p)
{
    p.setPen(QPen(QColor(40, 44, 70), 1));
    p.setBrush(QColor(58, 66, 104));
    p.drawPath(smoothPath({{52, 181}, {56, 170}, {104, 170}, {110, 181}}, false));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(QColor(246, 246, 246));
    p.drawRoundedRect(QRectF(60, 160, 48, 12), 2, 2);
    p.drawEllipse(QPointF(100, 166), 1.6, 1.6); // cuff-link

    p.setPen(QPen(skinLine, 1.2));
    p.setBrush(skin);
    p.drawPath(smoothPath({{64, 161}, {66, 140}, {100, 134}, {104, 161}}, false));

    // The back of the fist on the right, round knuckles.
    QRadialGradient fistShade(86, 128, 26);
    fistShade.setColorAt(0, skin);
    fistShade.setColorAt(1, skinShade);
    p.setBrush(fistShade);
    p.drawPath(smoothPath({{66, 118}, {92, 108}, {106, 114}, {110, 132}, {104, 152}, {82, 156},
                           {64, 150}},
                          true));

    // The four fingers, the index on top, each a little shorter towards the little finger.
    const qreal fingerTop = 114, fingerHeight = 10.5;
    for (int i = 0; i < 4; ++i) {
        const qreal y = fingerTop + i * fingerHeight;
        const qreal left = 52 + i * 2.5;
        QLinearGradient round(0, y, 0, y + fingerHeight);
        round.setColorAt(0, skin.lighter(104));
        round.setColorAt(1, skinShade);
        p.setBrush(round);
        p.drawRoundedRect(QRectF(left, y, 100 - left, fingerHeight), 5, 5);
        // The middle joint crease on each finger.
        p.drawArc(QRectF(left + 13, y + 2.5, 5, 5.5), 100 * 16, 160 * 16);
    }

    // The thumb, lying over the index finger with its nail towards the notes.
    QLinearGradient thumbShade(0, 104, 0, 120);
    thumbShade.setColorAt(0, skin.lighter(106));
    thumbShade.setColorAt(1, skinShade);
    p.setBrush(thumbShade);
    p.drawPath(smoothPath({{104, 124}, {92, 112}, {74, 106}, {62, 105}, {58, 109}, {62, 114},
                           {78, 118}, {96, 128}},
                          true));
    p.setBrush(QColor(252, 226, 206));
    p.drawPath(smoothPath({{60.5, 107}, {66, 105.8}, {67, 110}, {61, 111}}, true));
}

} // namespace

QImage winnings()
{
    QImage image(150, 180, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient cloth(75, 80, 120);
    cloth.setColorAt(0, clothGreen.lighter(115));
    cloth.setColorAt(1, clothGreen.darker(108));
    p.fillRect(image.rect(), cloth);
    drawBanknoteFan(p, QPointF(76, 140));
    p.translate(-4, 0); // the fist is drawn round its own centre, x = 80
    drawHoldingHand(p);
    return image;
}

// The ruined man: barefoot, arms spread, in a battered hat, a torn jacket and underpants.
// 167 × 180 on light grey.

namespace {

const QColor ruinedLine(52, 40, 34);
const QColor jacketBrown(118, 92, 66);
const QColor jacketShade(92, 70, 50);

void drawOpenHand(QPainter &p, QPointF wrist, qreal direction)
{
    // direction: -1 for the hand at the left end of an arm, +1 for the right one.
    p.setPen(QPen(ruinedLine, 1));
    p.setBrush(skin);
    const QPointF palm = wrist + QPointF(direction * 6, -3);
    QPainterPath hand = ellipsePath(palm, 6, 5.5);
    // Fingers fan out upwards and outwards: the palm is turned up in a shrug.
    const qreal spread[] = {-70, -45, -22, 0};
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(direction > 0 ? spread[i] : -180 - spread[i]);
        const qreal length = i == 0 || i == 3 ? 8.5 : 10;
        hand = hand.united(capsule(palm + QPointF(qCos(a), qSin(a)) * 3.5,
                                   palm + QPointF(qCos(a), qSin(a)) * length, 3.4));
    }
    hand = hand.united(capsule(palm + QPointF(-direction * 2, 2),
                               palm + QPointF(-direction * 7, -4), 3.6)); // the thumb
    p.drawPath(hand);
    p.setPen(QPen(skinShade.darker(115), 0.8));
    p.drawArc(QRectF(palm.x() - 3, palm.y() - 2, 6, 5), 200 * 16, 140 * 16);
}

void drawArm(QPainter &p, QPointF shoulder, QPointF elbow, QPointF wrist, qreal direction)
{
    p.setPen(QPen(ruinedLine, 1));
    p.setBrush(jacketBrown);
    p.drawPath(capsule(shoulder, elbow, 13).united(capsule(elbow, wrist, 11)));
    // A frayed cuff: the sleeve ends in a ragged edge short of the wrist.
    p.setPen(QPen(ruinedLine, 0.8));
    const QPointF along = (wrist - elbow) / QLineF(elbow, wrist).length();
    const QPointF across(-along.y(), along.x());
    QPainterPath fray;
    for (int i = -3; i <= 3; ++i) {
        const QPointF at = wrist - along * 1.5 + across * (i * 1.6);
        fray.moveTo(at);
        fray.lineTo(at + along * (i % 2 ? 2.5 : 1.2));
    }
    p.drawPath(fray);
    // A patch sewn over the worn-through elbow.
    p.save();
    p.translate(elbow);
    p.rotate(qRadiansToDegrees(qAtan2(along.y(), along.x())));
    p.setBrush(QColor(164, 140, 92));
    p.drawRect(QRectF(-4, -4, 8, 8));
    p.setPen(QPen(QColor(250, 240, 220), 0.6, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-3, -3, 6, 6));
    p.restore();
    drawOpenHand(p, wrist + along * 2, direction);
}

void drawBareLegs(QPainter &p)
{
    p.setPen(QPen(ruinedLine, 1));
    p.setBrush(skin);
    for (const qreal x : {74.0, 93.0}) {
        const qreal out = x < 83 ? -1 : 1;
        // Thin legs with knobbly knees.
        p.drawPath(smoothPath({{x - 4.5, 122}, {x - 4 + out * 0.5, 140}, {x - 5, 146},
                               {x - 3.2, 163}, {x + 3.2, 163}, {x + 5, 146},
                               {x + 4 + out * 0.5, 140}, {x + 4.5, 122}},
                              true));
        p.drawArc(QRectF(x - 3, 141, 6, 4), 200 * 16, 140 * 16);
    }
}

// A bare foot turned outwards, five toes along its front, the big toe on the inside. Drawn
// for the left foot and mirrored for the right one.
void drawBareFoot(QPainter &p, qreal ankleX, qreal direction)
{
    p.save();
    p.translate(ankleX, 0);
    p.scale(direction < 0 ? 1 : -1, 1);
    p.setPen(QPen(ruinedLine, 1));
    p.setBrush(skin);
    p.drawPath(smoothPath({{-4, 160}, {4, 160}, {5, 167}, {3.5, 172.5}, {-5, 174.5},
                           {-13, 173.5}, {-15, 170.5}, {-10, 167.5}, {-4.5, 164.5}},
                          true));
    const QPointF toes[] = {{1.2, 173.4}, {-2.9, 174.6}, {-6.5, 174.6}, {-9.8, 173.9},
                            {-12.8, 172.6}};
    const qreal radii[] = {2.4, 1.9, 1.7, 1.5, 1.3};
    for (int i = 4; i >= 0; --i) // the big toe last, overlapping its neighbour
        p.drawEllipse(toes[i], radii[i], radii[i] * 1.1);
    p.setPen(QPen(skinShade.darker(120), 0.8));
    p.drawArc(QRectF(-3, 161, 5, 3), 180 * 16, 180 * 16); // the ankle bone
    p.restore();
}

void drawUnderpants(QPainter &p)
{
    // Roomy blue shorts with white dots, the kind worn at home.
    QPainterPath pants = smoothPath({{64, 104}, {103, 104}, {105, 118}, {106, 129}, {95, 130},
                                     {85, 129}, {83.5, 121}, {82, 129}, {72, 130}, {61, 129},
                                     {62, 118}},
                                    true);
    p.setPen(QPen(ruinedLine, 1));
    p.setBrush(QColor(92, 134, 212));
    p.drawPath(pants);
    p.save();
    p.setClipPath(pants);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 244, 255));
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 8; ++col)
            p.drawEllipse(QPointF(61 + col * 6 + (row % 2) * 3, 106 + row * 5.5), 1.2, 1.2);
    p.restore();
    p.setPen(QPen(QColor(40, 60, 120), 0.8));
    p.drawLine(QPointF(83.5, 111), QPointF(83.5, 121)); // the fly
}

void drawJacket(QPainter &p)
{
    // An undershirt, grey with wear, in the open front.
    p.setPen(QPen(ruinedLine, 1));
    p.setBrush(QColor(230, 228, 218));
    p.drawRect(QRectF(72, 60, 23, 50));
    p.setPen(QPen(QColor(190, 180, 160), 0.8));
    p.drawEllipse(QPointF(80, 88), 2.5, 1.8); // a stain
    p.drawEllipse(QPointF(88, 97), 1.6, 1.2);

    // Each half of the jacket, the hem torn into a jagged edge.
    p.setPen(QPen(ruinedLine, 1));
    QLinearGradient cloth(58, 0, 109, 0);
    cloth.setColorAt(0, jacketShade);
    cloth.setColorAt(0.4, jacketBrown);
    cloth.setColorAt(1, jacketShade);
    p.setBrush(cloth);
    QPolygonF left{{64, 60}, {77, 58}, {80, 70}, {78, 112}, {74, 110}, {71, 115}, {68, 110},
                   {64, 114}, {61, 109}, {59, 86}, {59, 68}};
    QPolygonF right{{103, 60}, {90, 58}, {87, 70}, {89, 112}, {93, 114}, {96, 109}, {100, 115},
                    {103, 109}, {106, 112}, {108, 86}, {108, 68}};
    p.drawPolygon(left);
    p.drawPolygon(right);

    // Lapels, a patch sewn on with big stitches, a button hanging on its thread.
    p.setBrush(jacketShade);
    p.drawPolygon(QPolygonF{{77, 58}, {74, 64}, {77.5, 68}, {79.5, 80}});
    p.drawPolygon(QPolygonF{{90, 58}, {93, 64}, {89.5, 68}, {87.5, 80}});
    p.setBrush(QColor(164, 140, 92));
    p.drawRect(QRectF(63, 90, 9, 8));
    p.setPen(QPen(QColor(250, 240, 220), 0.6, Qt::DashLine));
    p.drawRect(QRectF(64, 91, 7, 6));
    p.setPen(QPen(ruinedLine, 0.6));
    p.drawLine(QPointF(89, 86), QPointF(90.5, 93));
    p.setBrush(QColor(60, 50, 40));
    p.drawEllipse(QPointF(90.7, 94.5), 1.6, 1.6);
}

void drawRuinedHead(QPainter &p)
{
    const QPointF centre(83.5, 38);
    p.setPen(QPen(ruinedLine, 1));
    p.setBrush(skin);
    p.drawRect(QRectF(78, 50, 11, 10)); // the neck
    p.drawEllipse(QPointF(69.5, 39), 3, 4.5); // ears
    p.drawEllipse(QPointF(97.5, 39), 3, 4.5);
    QRadialGradient face(centre + QPointF(-3, -4), 17);
    face.setColorAt(0, skin.lighter(104));
    face.setColorAt(1, skinShade);
    p.setBrush(face);
    p.drawEllipse(centre, 14, 16.5);

    // Stubble on the jaw.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 100, 90, 120));
    p.drawPath(smoothPath({{71, 42}, {76, 49}, {83.5, 52}, {91, 49}, {96, 42}, {95, 49},
                           {90, 54.2}, {83.5, 55.6}, {77, 54.2}, {72, 49}},
                          true));

    // A sad face: brows lifted in the middle, heavy eyes, the mouth turned down.
    p.setPen(QPen(ruinedLine, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(73.5, 32.5), QPointF(80.5, 29.5));
    p.drawLine(QPointF(86.5, 29.5), QPointF(93.5, 32.5));
    p.setBrush(Qt::white);
    p.setPen(QPen(ruinedLine, 0.8));
    p.drawEllipse(QPointF(77.5, 35.5), 2.6, 2);
    p.drawEllipse(QPointF(89.5, 35.5), 2.6, 2);
    p.setBrush(ruinedLine);
    p.drawEllipse(QPointF(77.8, 36.2), 1.1, 1.1);
    p.drawEllipse(QPointF(89.2, 36.2), 1.1, 1.1);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(74.5, 37, 6, 3), 200 * 16, 140 * 16); // bags under the eyes
    p.drawArc(QRectF(86.5, 37, 6, 3), 200 * 16, 140 * 16);
    p.drawPath(smoothPath({{83.5, 36}, {82.5, 42}, {84.5, 43.5}}, false)); // nose
    p.setPen(QPen(ruinedLine, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(78.5, 47, 10, 5), 30 * 16, 120 * 16); // the mouth, corners down
    // A tear.
    p.setPen(QPen(QColor(90, 150, 220), 0.8));
    p.setBrush(QColor(170, 210, 250));
    p.drawPath(smoothPath({{93, 39}, {94.2, 42.5}, {93, 44}, {91.8, 42.5}}, true));
}

void drawBatteredHat(QPainter &p)
{
    p.setPen(QPen(ruinedLine, 1));
    QLinearGradient felt(60, 0, 108, 0);
    felt.setColorAt(0, QColor(64, 60, 58));
    felt.setColorAt(0.45, QColor(98, 92, 86));
    felt.setColorAt(1, QColor(56, 52, 50));
    p.setBrush(felt);
    // A crown with a dent on top, a band, and a brim drooping at one side.
    p.drawPath(smoothPath({{70, 26}, {70.5, 14}, {74, 7.5}, {80, 8.5}, {84, 11}, {88, 8},
                           {94, 8}, {97, 14}, {97.5, 26}},
                          true));
    p.setBrush(QColor(40, 36, 34));
    p.drawRect(QRectF(70.3, 20, 27, 4.5));
    p.setBrush(felt);
    p.drawPath(smoothPath({{60, 27}, {70, 23.5}, {98, 23.5}, {108, 28}, {104, 30.5}, {84, 29},
                           {64, 30}},
                          true));
    // A hole in the crown.
    p.setBrush(QColor(205, 205, 205));
    p.drawPath(smoothPath({{88, 13}, {91, 12}, {92, 15.5}, {89, 16.5}}, true));
}

} // namespace

QImage ruined()
{
    QImage image(167, 180, QImage::Format_RGB32);
    image.fill(QColor(212, 212, 212));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(186, 186, 186));
    p.drawEllipse(QPointF(84, 173), 36, 5); // his shadow on the floor

    drawBareLegs(p);
    drawBareFoot(p, 74, -1);
    drawBareFoot(p, 93, 1);
    drawUnderpants(p);
    drawArm(p, QPointF(63, 64), QPointF(38, 80), QPointF(18, 70), -1);
    drawArm(p, QPointF(104, 64), QPointF(129, 80), QPointF(149, 70), 1);
    drawJacket(p);
    drawRuinedHead(p);
    drawBatteredHat(p);
    return image;
}

} // namespace drawpictures
