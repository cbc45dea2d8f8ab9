// The stroke lettering of the banknotes and the logo: no fonts, so that no font installed
// on the machine changes a picture.

#include "lettering.h"

#include "shapes.h"

namespace drawpictures {

// Upright capitals and digits for the banknotes, the kind an engraver would letter.
Alphabet engravedAlphabet()
{
    Alphabet a;
    const Stroke ring = arcPoints(3, 5, 3, 5, 0, 360, 32);
    a[u'0'] = {8.5, {ring}};
    a[u'1'] = {6, {{{0.6, 2.8}, {3.4, 0}, {3.4, 10}}}};
    a[u'О'] = {8.5, {ring}};
    a[u'С'] = {8.5, {arcPoints(3.2, 5, 3.2, 5, -45, -315)}};
    a[u'А'] = {8.5, {{{0, 10}, {3, 0}, {6, 10}}, {{1.1, 6.5}, {4.9, 6.5}}}};
    a[u'Н'] = {8.5, {{{0, 0}, {0, 10}}, {{6, 0}, {6, 10}}, {{0, 5}, {6, 5}}}};
    a[u'К'] = {8.5, {{{0, 0}, {0, 10}}, {{5.8, 0}, {0.3, 5.6}}, {{2.2, 3.8}, {6, 10}}}};
    a[u'И'] = {8.5, {{{0, 0}, {0, 10}, {6, 0}, {6, 10}}}};
    a[u'Й'] = {8.5, {{{0, 0}, {0, 10}, {6, 0}, {6, 10}}, arcPoints(3, -2.2, 1.6, 1.2, 180, 0, 8)}};
    a[u'Л'] = {8.5, {{{0, 10}, {1, 9.4}, {1.8, 6}, {2.3, 0}, {6, 0}, {6, 10}}}};
    a[u'Е'] = {8, {{{5.5, 0}, {0, 0}, {0, 10}, {5.5, 10}}, {{0, 5}, {4.5, 5}}}};
    a[u'Т'] = {8.5, {{{0, 0}, {6, 0}}, {{3, 0}, {3, 10}}}};
    a[u'У'] = {8.5, {{{0, 0}, {3, 6.5}}, {{6, 0}, {2.4, 9}, {1.6, 10}, {0.4, 10}}}};
    Stroke be = {{5.5, 0}, {0, 0}, {0, 10}};
    be.append(arcPoints(3.3, 7.5, 2.7, 2.5, 90, -90, 12));
    be.append({0, 5});
    a[u'Б'] = {8.5, {be}};
    Stroke er = {{0, 10}, {0, 0}};
    er.append(arcPoints(3.3, 2.6, 2.7, 2.6, -90, 90, 12));
    er.append({0, 5.2});
    a[u'Р'] = {8.5, {er}};
    a[u' '] = {4, {}};
    return a;
}

// Hand-lettered shapes for the logo: round, a little uneven, lower case with a short x-height.
Alphabet scriptAlphabet()
{
    Alphabet a;
    a[u'К'] = {8.5,
               {{{1.4, 0}, {1.2, 5}, {0.6, 10}},
                {{7, 0.2}, {5.2, 1.5}, {3.2, 3.6}, {1.2, 5.2}},
                {{1.2, 5.2}, {3.2, 5.8}, {4.4, 7.6}, {5.4, 9.4}, {7, 10}}}};
    a[u'о'] = {6.8, {arcPoints(2.5, 7, 2.5, 3, -90, 270, 20)}};
    a[u'м'] = {7.4, {{{0, 10}, {0.7, 4}, {2.5, 9}, {4.3, 4}, {5, 10}}}};
    Stroke bowl = arcPoints(2.4, 7, 2.4, 3, -25, -345, 20);
    a[u'а'] = {7.4, {bowl, {{4.7, 4}, {4.7, 8.8}, {5.6, 10}}}};
    a[u'н'] = {6.6, {{{0, 4}, {0, 10}}, {{4.2, 4}, {4.2, 10}}, {{0, 7}, {4.2, 7}}}};
    a[u'д'] = {8.2, {{{0.8, 10}, {1.7, 8.2}, {2.1, 4}, {5.3, 4}, {5.3, 10}},
                     {{-0.4, 12}, {-0.4, 10}, {6.2, 10}, {6.2, 12}}}};
    a[u'и'] = {6.6, {{{0, 4}, {0, 10}, {4.2, 4}, {4.2, 10}}}};
    a[u'°'] = {4, {arcPoints(1.4, 1.4, 1.4, 1.4, 0, 360, 16)}};
    a[u' '] = {3.5, {}};
    return a;
}

qreal letteringWidth(const QString &text, const Alphabet &alphabet, const LetteringStyle &style)
{
    qreal width = 0;
    for (const QChar ch : text)
        width += alphabet.value(ch).advance;
    return width * style.capHeight / 10;
}

// The strokes of `text` as a path whose baseline starts at `origin`.
QPainterPath lettering(const QString &text, const Alphabet &alphabet, QPointF origin,
                       const LetteringStyle &style)
{
    // A fixed, irregular sequence stands in for the unsteadiness of a hand.
    static const qreal tilt[] = {-3, 2, -1, 3, -2, 1, 2, -3};
    static const qreal lift[] = {0.3, -0.4, 0.2, -0.1, 0.4, -0.3, 0.1, -0.2};
    const qreal scale = style.capHeight / 10;
    QPainterPath path;
    qreal penX = 0;
    int index = 0;
    for (const QChar ch : text) {
        const Glyph glyph = alphabet.value(ch);
        QTransform t;
        t.translate(origin.x(), origin.y());
        t.scale(scale, scale);
        t.translate(penX, -10);
        t.shear(-style.slant, 0); // x' = x - slant * y: the top leans right, the baseline stays
        t.translate(style.slant * 10, 0);
        if (style.wobble) {
            t.translate(3, 10 + lift[index % 8]);
            t.rotate(tilt[index % 8]);
            t.translate(-3, -10);
        }
        for (const Stroke &stroke : glyph.strokes) {
            const QList<QPointF> points = t.map(QPolygonF(stroke));
            if (style.smooth && points.size() > 2) {
                path.addPath(smoothPath(points, false));
            } else {
                path.moveTo(points.first());
                for (int i = 1; i < points.size(); ++i)
                    path.lineTo(points[i]);
            }
        }
        penX += glyph.advance;
        ++index;
    }
    return path;
}

void strokeLettering(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width)
{
    p.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace drawpictures
