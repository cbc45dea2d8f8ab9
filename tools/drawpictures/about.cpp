// The About window's pictures.
//
// The logo of the team: a white, blue and red tricolour with hand-lettered words over it.
// 145 × 97, in the sixteen classic colours.

#include "pictures.h"

#include "lettering.h"
#include "shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace drawpictures {

QImage logo()
{
    QImage image(145, 97, QImage::Format_RGB32);
    QPainter p(&image);
    // Flat classic colours only: antialiasing would leave in-between shades that the
    // 16-colour palette can only approximate with a muddy fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, 145, 32), QColor(255, 255, 255));
    p.fillRect(QRect(0, 32, 145, 33), QColor(0, 0, 255));
    p.fillRect(QRect(0, 65, 145, 32), QColor(255, 0, 0));

    static const Alphabet script = scriptAlphabet();
    LetteringStyle style;
    style.capHeight = 30;
    style.slant = 0.22;
    style.smooth = true;
    style.wobble = true;
    const QString team = QStringLiteral("Команда");
    LetteringStyle teamStyle = style;
    teamStyle.capHeight = 25; // the longer word a little smaller, so it fits the width
    const qreal teamX = (145 - letteringWidth(team, script, teamStyle)) / 2 - 3;
    const QPainterPath teamPath = lettering(team, script, QPointF(teamX, 44), teamStyle);
    const QPainterPath andCo = lettering(QStringLiteral("и К°"), script, QPointF(46, 86), style);
    // A black outline under a yellow stroke reads on white, blue and red alike.
    for (const QPainterPath &words : {teamPath, andCo}) {
        strokeLettering(p, words, Qt::black, 7);
        strokeLettering(p, words, QColor(255, 255, 0), 3);
    }
    return image;
}

// The portrait: a young man, head and shoulders, drawn in greys. 146 × 139.

namespace {

QColor grey(int level, int alpha = 255)
{
    return QColor(level, level, level, alpha);
}

void drawPortraitBackground(QPainter &p)
{
    QLinearGradient wall(0, 0, 0, 139);
    wall.setColorAt(0, grey(214));
    wall.setColorAt(1, grey(168));
    p.fillRect(QRect(0, 0, 146, 139), wall);
    QRadialGradient light(73, 50, 70);
    light.setColorAt(0, grey(240, 150));
    light.setColorAt(1, grey(240, 0));
    p.fillRect(QRect(0, 0, 146, 139), light);
}

void drawPortraitShoulders(QPainter &p)
{
    // Jacket shoulders.
    QLinearGradient jacket(0, 96, 0, 139);
    jacket.setColorAt(0, grey(86));
    jacket.setColorAt(1, grey(44));
    p.setPen(QPen(grey(30), 1));
    p.setBrush(jacket);
    p.drawPath(smoothPath({{-4, 140}, {2, 122}, {20, 108}, {50, 99}, {73, 104}, {96, 99},
                           {126, 108}, {144, 122}, {150, 140}},
                          false));
    // The shirt in the open collar, a dark tie and the collar points.
    p.setBrush(grey(236));
    p.drawPolygon(QPolygonF{{56, 97}, {90, 97}, {82, 139}, {64, 139}});
    p.setBrush(grey(62));
    p.drawPolygon(QPolygonF{{70, 108}, {76, 108}, {79, 139}, {67, 139}});
    p.setBrush(grey(78));
    p.drawPolygon(QPolygonF{{69, 103}, {77, 103}, {76, 109}, {70, 109}});
    p.setBrush(grey(244));
    p.drawPolygon(QPolygonF{{55, 95}, {72, 104}, {65, 115}, {51, 102}});
    p.drawPolygon(QPolygonF{{91, 95}, {74, 104}, {81, 115}, {95, 102}});
    // Lapels of the jacket.
    p.setBrush(grey(70));
    p.drawPolygon(QPolygonF{{50, 99}, {58, 100}, {64, 139}, {52, 139}, {44, 116}});
    p.drawPolygon(QPolygonF{{96, 99}, {88, 100}, {82, 139}, {94, 139}, {102, 116}});
}

void drawPortraitNeckAndEars(QPainter &p)
{
    QLinearGradient neck(0, 80, 0, 104);
    neck.setColorAt(0, grey(128));
    neck.setColorAt(0.45, grey(170));
    neck.setColorAt(1, grey(186));
    p.setPen(QPen(grey(110), 0.8));
    p.setBrush(neck);
    p.drawPath(smoothPath({{57, 76}, {58, 92}, {55, 99}, {73, 106}, {91, 99}, {88, 92}, {89, 76}},
                          true));
    for (const qreal side : {-1.0, 1.0}) {
        const QPointF ear(73 + side * 31.5, 61);
        QRadialGradient shade(ear, 8);
        shade.setColorAt(0, grey(160));
        shade.setColorAt(1, grey(190));
        p.setPen(QPen(grey(110), 0.8));
        p.setBrush(shade);
        p.drawEllipse(ear, 5, 9.5);
        p.setPen(QPen(grey(120), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smoothPath({ear + QPointF(-side * 1, -6), ear + QPointF(side * 2, -4),
                               ear + QPointF(side * 2.2, 2), ear + QPointF(0, 5)},
                              false));
    }
}

QPainterPath portraitFaceOutline()
{
    return smoothPath({{73, 20}, {93, 26}, {102, 42}, {103, 60}, {99, 76}, {91, 88}, {82, 95},
                       {73, 97}, {64, 95}, {55, 88}, {47, 76}, {43, 60}, {44, 42}, {53, 26}},
                      true);
}

void drawPortraitFace(QPainter &p)
{
    const QPainterPath face = portraitFaceOutline();
    QRadialGradient light(66, 54, 48);
    light.setColorAt(0, grey(232));
    light.setColorAt(0.6, grey(206));
    light.setColorAt(1, grey(160));
    p.setPen(QPen(grey(100), 0.9));
    p.setBrush(light);
    p.drawPath(face);

    // The shadow side of the face and under the cheekbone, clipped to the face.
    p.save();
    p.setClipPath(face);
    p.setPen(Qt::NoPen);
    QLinearGradient side(80, 0, 104, 0);
    side.setColorAt(0, grey(120, 0));
    side.setColorAt(1, grey(120, 120));
    p.setBrush(side);
    p.drawRect(QRectF(80, 20, 30, 80));
    QRadialGradient chin(73, 98, 14);
    chin.setColorAt(0, grey(130, 110));
    chin.setColorAt(1, grey(130, 0));
    p.setBrush(chin);
    p.drawRect(QRectF(50, 80, 46, 20));
    p.restore();
}

void drawPortraitEye(QPainter &p, QPointF centre)
{
    // Shadow of the brow ridge, the white, the iris with its pupil and a catch-light.
    QRadialGradient socket(centre + QPointF(0, -2), 10);
    socket.setColorAt(0, grey(150, 110));
    socket.setColorAt(1, grey(150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(socket);
    p.drawEllipse(centre + QPointF(0, -1.5), 10, 7);

    QPainterPath eye;
    eye.moveTo(centre + QPointF(-7, 0.5));
    eye.cubicTo(centre + QPointF(-3, -4.5), centre + QPointF(3, -4.5), centre + QPointF(7, 0));
    eye.cubicTo(centre + QPointF(3, 3.5), centre + QPointF(-3, 3.5), centre + QPointF(-7, 0.5));
    p.setBrush(grey(238));
    p.drawPath(eye);
    p.save();
    p.setClipPath(eye);
    p.setBrush(grey(92));
    p.drawEllipse(centre, 3.6, 3.6);
    p.setBrush(grey(18));
    p.drawEllipse(centre, 1.7, 1.7);
    p.setBrush(grey(255));
    p.drawEllipse(centre + QPointF(-1.2, -1.2), 0.9, 0.9);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey(34), 1.4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath lid;
    lid.moveTo(centre + QPointF(-7.5, 0.8));
    lid.cubicTo(centre + QPointF(-3, -4.8), centre + QPointF(3, -4.8), centre + QPointF(7.5, 0));
    p.drawPath(lid);
    p.setPen(QPen(grey(150), 0.7));
    p.drawArc(QRectF(centre.x() - 6, centre.y() - 1, 12, 5), 200 * 16, 140 * 16);
}

void drawPortraitFeatures(QPainter &p)
{
    drawPortraitEye(p, QPointF(60, 58));
    drawPortraitEye(p, QPointF(86, 58));

    // Eyebrows, thicker towards the nose.
    p.setPen(Qt::NoPen);
    p.setBrush(grey(48));
    p.drawPath(smoothPath({{51, 50}, {58, 46}, {67, 47}, {67, 49.5}, {58, 48.8}, {52, 51.5}}, true));
    p.drawPath(smoothPath({{95, 50}, {88, 46}, {79, 47}, {79, 49.5}, {88, 48.8}, {94, 51.5}}, true));

    // The nose: a shadow along its right side, the nostrils and a light tip.
    p.setPen(QPen(grey(130), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothPath({{77, 58}, {78, 66}, {80, 74}}, false));
    p.setPen(Qt::NoPen);
    QRadialGradient tip(72, 74, 6);
    tip.setColorAt(0, grey(242));
    tip.setColorAt(1, grey(242, 0));
    p.setBrush(tip);
    p.drawEllipse(QPointF(72, 74), 6, 5);
    p.setPen(QPen(grey(96), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smoothPath({{66, 75}, {68, 78}, {73, 79}, {78, 78}, {80, 75}}, false));
    p.setPen(Qt::NoPen);
    p.setBrush(grey(60));
    p.drawEllipse(QPointF(69.5, 77.2), 1.7, 1);
    p.drawEllipse(QPointF(76.5, 77.2), 1.7, 1);

    // The mouth: a darker upper lip with its bow, the line between the lips, a lit lower lip
    // and the shadow it throws.
    p.setBrush(grey(138));
    p.drawPath(smoothPath({{64, 86.5}, {69, 84}, {73, 85.2}, {77, 84}, {82, 86.5}, {73, 87.5}},
                          true));
    p.setBrush(grey(182));
    p.drawPath(smoothPath({{65, 87}, {73, 87.8}, {81, 87}, {77, 90.5}, {73, 91.2}, {69, 90.5}},
                          true));
    p.setPen(QPen(grey(70), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothPath({{63.5, 86.2}, {68, 87.2}, {73, 87.6}, {78, 87.2}, {82.5, 86.2}}, false));
    p.setPen(QPen(grey(150), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(69, 92, 8, 3), 200 * 16, 140 * 16); // the dip above the chin
}

void drawPortraitHair(QPainter &p)
{
    // Short dark hair, the fringe falling in uneven locks, sideburns down to the ears.
    QLinearGradient hair(0, 8, 0, 50);
    hair.setColorAt(0, grey(70));
    hair.setColorAt(1, grey(38));
    p.setPen(QPen(grey(24), 0.8));
    p.setBrush(hair);
    const QPainterPath shape =
        smoothPath({{44, 60}, {40, 38}, {47, 20}, {61, 10}, {79, 8}, {96, 14}, {106, 30}, {103, 60},
                    {101, 50}, {99, 40}, {94, 34}, {90, 37}, {86, 31}, {80, 35}, {74, 31}, {68, 36},
                    {62, 33}, {57, 38}, {51, 40}, {47, 50}},
                   true);
    p.drawPath(shape);
    // Strands catching the light, swept to the right.
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(grey(112), 0.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 7; ++i) {
        const qreal x = 50 + i * 7;
        p.drawPath(smoothPath({{x - 4, 15 + i * 0.4}, {x + 4, 21}, {x + 9, 29 - i * 0.3}}, false));
    }
    p.restore();
}

} // namespace

QImage portrait()
{
    QImage image(146, 139, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPortraitBackground(p);
    drawPortraitShoulders(p);
    drawPortraitNeckAndEars(p);
    drawPortraitFace(p);
    drawPortraitFeatures(p);
    drawPortraitHair(p);
    p.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage greyIndexed(const QImage &grey8)
{
    QImage out(grey8.size(), QImage::Format_Indexed8);
    out.setColorTable(greyPalette());
    for (int y = 0; y < grey8.height(); ++y)
        for (int x = 0; x < grey8.width(); ++x)
            out.setPixel(x, y, uint(qGray(grey8.pixel(x, y))));
    return out;
}

} // namespace drawpictures
