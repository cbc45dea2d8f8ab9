// Lettering. Glyphs are strokes in a cell whose capitals are 10 units tall with the baseline
// at y = 10; the painter then strokes the path with whatever pen the picture wants.
#pragma once

#include <QChar>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace drawpictures {

using Stroke = QList<QPointF>;

struct Glyph
{
    qreal advance = 0;
    QList<Stroke> strokes;
};

using Alphabet = QHash<QChar, Glyph>;

struct LetteringStyle
{
    qreal capHeight = 10; // pixels
    qreal slant = 0;      // how far the top of a capital leans right, in capital heights
    bool smooth = false;  // run curves through the stroke points instead of straight lines
    bool wobble = false;  // tilt and lift each letter a little, as a hand would
};

// Upright capitals and digits for the banknotes; round hand-lettered shapes for the logo.
Alphabet engravedAlphabet();
Alphabet scriptAlphabet();

qreal letteringWidth(const QString &text, const Alphabet &alphabet, const LetteringStyle &style);
// The strokes of `text` as a path whose baseline starts at `origin`.
QPainterPath lettering(const QString &text, const Alphabet &alphabet, QPointF origin,
                       const LetteringStyle &style);
void strokeLettering(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width);

} // namespace drawpictures
