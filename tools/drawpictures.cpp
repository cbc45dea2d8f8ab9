// drawpictures: draws every picture of Тюбельки from code and writes them into the folder
// given as the only argument.
//
// Everything is painted with QPainter on QImage. No fonts are used (the lettering comes from a
// small stroke alphabet below), nothing is random and nothing reads the clock, so two runs on
// the same machine give the same bytes and the committed pictures can be checked against a
// fresh run. No application object is needed: it is a plain QImage program.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <climits>
#include <cstdio>

namespace {

// ============================================================================================
// Encoders. Qt cannot write 4-bit BMPs nor an ICO holding a 16-colour image, so the DIB and
// ICO writers are ours; the 24- and 8-bit BMPs go through the same DIB writer so that every
// bitmap of the game is laid out the same way.
// ============================================================================================

using Palette = QList<QRgb>;

void putLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void putLe32(QByteArray &out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

// Rows of a DIB are padded to whole 32-bit words.
int dibStride(int width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// Pixel rows bottom-up. For 24 bits `image` is any RGB image; for 4 and 8 bits it is an
// Indexed8 image whose indices already refer to the palette that goes with it.
QByteArray dibPixels(const QImage &image, int bits)
{
    const int stride = dibStride(image.width(), bits);
    QByteArray out;
    out.reserve(stride * image.height());
    const QImage rgb = bits == 24 ? image.convertToFormat(QImage::Format_RGB32) : QImage();
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            if (bits == 24) {
                const QRgb c = rgb.pixel(x, y);
                row[3 * x] = char(qBlue(c));
                row[3 * x + 1] = char(qGreen(c));
                row[3 * x + 2] = char(qRed(c));
            } else if (bits == 8) {
                row[x] = char(image.pixelIndex(x, y));
            } else { // 4 bits: the left pixel sits in the high nibble
                const int index = image.pixelIndex(x, y) & 0x0f;
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
            }
        }
        out.append(row);
    }
    return out;
}

// BITMAPINFOHEADER, palette and pixels. An ICO stores its image with the height doubled
// (colour rows plus mask rows), hence `headerHeight`.
QByteArray dib(const QImage &image, int bits, const Palette &palette, int headerHeight)
{
    const QByteArray pixels = dibPixels(image, bits);
    QByteArray out;
    putLe32(out, 40);
    putLe32(out, quint32(image.width()));
    putLe32(out, quint32(headerHeight));
    putLe16(out, 1);    // planes
    putLe16(out, bits);
    putLe32(out, 0);    // BI_RGB, no compression
    putLe32(out, quint32(pixels.size()));
    putLe32(out, 2835); // 72 dots per inch, horizontally
    putLe32(out, 2835); // and vertically
    putLe32(out, quint32(palette.size()));
    putLe32(out, 0);    // all colours are important
    for (const QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    out.append(pixels);
    return out;
}

QByteArray bmpFile(const QImage &image, int bits, const Palette &palette = {})
{
    const QByteArray body = dib(image, bits, palette, image.height());
    QByteArray out("BM");
    putLe32(out, quint32(14 + body.size()));
    putLe32(out, 0);
    putLe32(out, quint32(14 + 40 + palette.size() * 4)); // where the pixels start
    out.append(body);
    return out;
}

// One 16-colour image in an ICO: directory, one entry, the DIB and an all-opaque AND mask
// (the emblem fills its square, nothing is see-through).
QByteArray icoFile(const QImage &indexed, const Palette &palette)
{
    QByteArray image = dib(indexed, 4, palette, indexed.height() * 2);
    image.append(QByteArray(dibStride(indexed.width(), 1) * indexed.height(), '\0'));

    QByteArray out;
    putLe16(out, 0); // reserved
    putLe16(out, 1); // an icon, not a cursor
    putLe16(out, 1); // one image
    out.append(char(indexed.width()));
    out.append(char(indexed.height()));
    out.append(char(16)); // colours in the palette
    out.append('\0');
    putLe16(out, 1); // planes
    putLe16(out, 4); // bits per pixel
    putLe32(out, quint32(image.size()));
    putLe32(out, 6 + 16); // the image follows the single directory entry
    out.append(image);
    return out;
}

// Maps every pixel to the nearest palette colour (plain RGB distance, the earlier entry wins a
// tie), so the result depends on nothing but the picture and the palette.
QImage toPalette(const QImage &picture, const Palette &palette)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    QHash<QRgb, int> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            auto found = nearest.constFind(c);
            if (found == nearest.constEnd()) {
                int best = 0;
                int bestDistance = INT_MAX;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(c) - qRed(palette[i]);
                    const int dg = qGreen(c) - qGreen(palette[i]);
                    const int db = qBlue(c) - qBlue(palette[i]);
                    const int distance = dr * dr + dg * dg + db * db;
                    if (distance < bestDistance) {
                        best = i;
                        bestDistance = distance;
                    }
                }
                found = nearest.insert(c, best);
            }
            out.setPixel(x, y, uint(*found));
        }
    }
    return out;
}

// The sixteen colours every old display knew; the logo is drawn in them.
Palette classicPalette()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

Palette greyPalette()
{
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, i, i));
    return palette;
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "drawpictures: cannot encode %s: %s\n", format,
                     qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

// ============================================================================================
// Geometry helpers.
// ============================================================================================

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
                         int steps = 24)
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

// ============================================================================================
// Lettering. Glyphs are strokes in a cell whose capitals are 10 units tall with the baseline
// at y = 10; the painter then strokes the path with whatever pen the picture wants.
// ============================================================================================

using Stroke = QList<QPointF>;

struct Glyph
{
    qreal advance = 0;
    QList<Stroke> strokes;
};

using Alphabet = QHash<QChar, Glyph>;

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

struct LetteringStyle
{
    qreal capHeight = 10; // pixels
    qreal slant = 0;      // how far the top of a capital leans right, in capital heights
    bool smooth = false;  // run curves through the stroke points instead of straight lines
    bool wobble = false;  // tilt and lift each letter a little, as a hand would
};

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

// ============================================================================================
// The banknote, 100 × 43 units, both sides in one colour scheme: warm paper, brown ink,
// a green tint. Stylised: wavy lines, rosettes and the value, no real security printing.
// ============================================================================================

const QColor notePaper(238, 228, 198);
const QColor notePaperDeep(224, 208, 170);
const QColor noteInk(104, 60, 34);
const QColor noteGreen(74, 120, 78);
const QColor noteTint(206, 180, 136);

void drawNotePaper(QPainter &p, const QRectF &note, qreal wavePhase)
{
    QLinearGradient paper(note.topLeft(), note.topRight());
    paper.setColorAt(0, notePaper);
    paper.setColorAt(0.55, notePaperDeep);
    paper.setColorAt(1, notePaper);
    p.fillRect(note, paper);

    // Fine wavy lines over the whole field, the usual background of a banknote.
    p.setPen(QPen(QColor(noteGreen.red(), noteGreen.green(), noteGreen.blue(), 90), 0.35));
    for (int line = 0; line < 14; ++line) {
        QPainterPath wave;
        const qreal y0 = note.top() + 1.5 + line * (note.height() - 3) / 13;
        for (int step = 0; step <= 100; ++step) {
            const qreal x = note.left() + note.width() * step / 100;
            const qreal y = y0 + 1.3 * qSin(x * 0.33 + wavePhase + line * 0.7);
            step == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
        }
        p.drawPath(wave);
    }
}

void drawNoteFrame(QPainter &p, const QRectF &note)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(noteInk, 1.0));
    p.drawRect(note.adjusted(1, 1, -1, -1));
    // A zig-zag band just inside the frame.
    const QRectF band = note.adjusted(2.2, 2.2, -2.2, -2.2);
    p.setPen(QPen(noteTint.darker(125), 0.45));
    QPainterPath zigzag;
    const int teeth = 48;
    for (const bool top : {true, false}) {
        const qreal edge = top ? band.top() : band.bottom();
        const qreal inward = top ? 1.2 : -1.2;
        zigzag.moveTo(band.left(), edge);
        for (int i = 1; i <= teeth; ++i)
            zigzag.lineTo(band.left() + band.width() * i / teeth, edge + (i % 2 ? inward : 0));
    }
    p.drawPath(zigzag);
    p.setPen(QPen(noteInk, 0.4));
    p.drawRect(band.adjusted(0, 1.6, 0, -1.6));
}

// A guilloche rosette: ellipses turned around a centre.
void drawRosette(QPainter &p, QPointF centre, qreal rx, qreal ry, int petals, const QColor &ink)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 0.4));
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(180.0 * i / petals);
        p.drawEllipse(QPointF(0, 0), rx, ry);
        p.restore();
    }
}

void drawNoteValue(QPainter &p, QPointF baseline, qreal height, qreal weight)
{
    static const Alphabet engraved = engravedAlphabet();
    LetteringStyle style;
    style.capHeight = height;
    const QPainterPath digits = lettering(QStringLiteral("100"), engraved, baseline, style);
    // A light halo first, so the value stands out of the wavy background.
    strokeLettering(p, digits, notePaper, weight * 2.2);
    strokeLettering(p, digits.translated(0.5, 0.5), noteGreen, weight);
    strokeLettering(p, digits, noteInk, weight);
}

void drawNoteText(QPainter &p, const QString &text, QPointF baseline, qreal height)
{
    static const Alphabet engraved = engravedAlphabet();
    LetteringStyle style;
    style.capHeight = height;
    strokeLettering(p, lettering(text, engraved, baseline, style), noteInk, height * 0.17);
}

qreal noteTextWidth(const QString &text, qreal height)
{
    static const Alphabet engraved = engravedAlphabet();
    LetteringStyle style;
    style.capHeight = height;
    return letteringWidth(text, engraved, style);
}

void drawBanknoteFace(QPainter &p)
{
    const QRectF note(0, 0, 100, 43);
    drawNotePaper(p, note, 0);
    drawNoteFrame(p, note);

    // The watermark oval on the left with a rosette in it.
    p.setPen(QPen(noteInk, 0.6));
    p.setBrush(QColor(246, 240, 220));
    p.drawEllipse(QPointF(21, 21.5), 14, 15);
    drawRosette(p, QPointF(21, 21.5), 12, 5, 9, noteGreen);
    drawRosette(p, QPointF(21, 21.5), 6, 2.4, 7, noteInk);

    drawNoteText(p, QStringLiteral("БИЛЕТ БАНКА"), QPointF(43, 10.5), 4.2);
    drawNoteValue(p, QPointF(49, 28), 14, 2.4);
    drawNoteText(p, QStringLiteral("СТО РУБЛЕЙ"), QPointF(45.5, 37.3), 4.2);
}

void drawBanknoteBack(QPainter &p)
{
    const QRectF note(0, 0, 100, 42);
    drawNotePaper(p, note, 1.9);
    drawNoteFrame(p, note);

    // A wide central rosette under the value, small ones at the ends.
    p.setPen(QPen(noteInk, 0.5));
    p.setBrush(QColor(246, 240, 220));
    const QPainterPath oval = ellipsePath(QPointF(50, 18.5), 26, 12);
    p.drawPath(oval);
    p.save();
    p.setClipPath(oval); // the turned ellipses reach further than the oval is tall
    drawRosette(p, QPointF(50, 18.5), 24, 5, 14, noteGreen);
    p.restore();
    drawRosette(p, QPointF(12.5, 20), 6.5, 3, 8, noteInk);
    drawRosette(p, QPointF(87.5, 20), 6.5, 3, 8, noteInk);

    drawNoteValue(p, QPointF(50 - noteTextWidth(QStringLiteral("100"), 15) / 2 + 1, 26), 15,
                  2.6);
    const QString words = QStringLiteral("СТО РУБЛЕЙ");
    drawNoteText(p, words, QPointF(50 - noteTextWidth(words, 4.2) / 2 + 0.7, 36.4), 4.2);
    drawNoteText(p, QStringLiteral("100"), QPointF(6.2, 10.3), 3.4);
    drawNoteText(p, QStringLiteral("100"), QPointF(83.4, 10.3), 3.4);
}

QImage banknote(QSize size, void (*drawSide)(QPainter &))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSide(p);
    return image;
}

// ============================================================================================
// The emblem: a banknote above three grey cups on green cloth, the ball under the middle cup.
// Drawn in a 64 × 64 square of units so that every size of icon gets real vector shapes.
// ============================================================================================

const QColor clothGreen(24, 196, 40);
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

void drawEmblem(QPainter &p)
{
    QRadialGradient cloth(32, 40, 44);
    cloth.setColorAt(0, clothGreen.lighter(112));
    cloth.setColorAt(1, clothGreen);
    p.fillRect(QRectF(0, 0, 64, 64), cloth);

    // The banknote, slightly smaller than the square is wide.
    p.save();
    p.translate(7, 2.5);
    p.scale(0.5, 0.5);
    p.fillRect(QRectF(1.5, 2, 100, 43), QColor(0, 0, 0, 70)); // its shadow on the cloth
    drawEmblemNote(p);
    p.restore();

    // Shadows on the cloth first, then the cups, then the ball in front.
    p.setPen(Qt::NoPen);
    p.setBrush(clothShadow);
    for (const qreal x : {12.0, 32.0, 52.0}) // the light falls from the upper left
        p.drawEllipse(QPointF(x + 2.5, 49.5), 9.5, 2.2);
    for (const qreal x : {12.0, 32.0, 52.0})
        drawCup(p, x, 29, 50);

    p.setBrush(clothShadow);
    p.drawEllipse(QPointF(32.8, 59.6), 3.8, 1.4);
    QRadialGradient ball(31, 55.6, 4);
    ball.setColorAt(0, QColor(120, 120, 120));
    ball.setColorAt(0.35, QColor(20, 20, 20));
    ball.setColorAt(1, Qt::black);
    p.setBrush(ball);
    p.drawEllipse(QPointF(32, 56.8), 3.4, 3.4);
}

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

// Sixteen colours picked from what the emblem is drawn with: the cloth and its shadow, four
// greys for the rounded cups and their outline, the banknote's paper, tint, ink and green, and
// in-between shades: where the cups meet the cloth, and the pale green of the rosette.
Palette emblemPalette()
{
    return {qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(25, 204, 41),   qRgb(14, 130, 28),
            qRgb(70, 160, 60),   qRgb(224, 224, 224), qRgb(190, 190, 190), qRgb(156, 156, 156),
            qRgb(120, 120, 120), qRgb(60, 60, 60),    qRgb(236, 226, 194), qRgb(205, 188, 150),
            qRgb(104, 60, 34),   qRgb(160, 120, 86),  qRgb(110, 140, 100), qRgb(214, 214, 186)};
}

// ============================================================================================
// The cheat's hand, 70 × 75, fingers down: flat light yellow, black outline, white around.
// White is the transparent colour of this picture, so it is drawn without antialiasing and
// no white may be left enclosed by the hand.
// ============================================================================================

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

// ============================================================================================
// The winnings: a hand holding a fan of banknotes up, on green cloth. 150 × 180.
// ============================================================================================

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

// ============================================================================================
// The ruined man: barefoot, arms spread, in a battered hat, a torn jacket and underpants.
// 167 × 180 on light grey.
// ============================================================================================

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

// ============================================================================================
// The logo of the team: a white, blue and red tricolour with hand-lettered words over it.
// 145 × 97, in the sixteen classic colours.
// ============================================================================================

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

// ============================================================================================
// The portrait: a young man, head and shoulders, drawn in greys. 146 × 139.
// ============================================================================================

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

// ============================================================================================

bool writeFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "drawpictures: cannot create %s\n", argv[1]);
        return 1;
    }

    const QImage hand = handDown();
    bool ok = true;
    ok &= writeFile(folder, "emblem.bmp", bmpFile(emblem(64), 24));
    ok &= writeFile(folder, "banknote_face.jpg",
                    encoded(banknote(QSize(100, 43), drawBanknoteFace), "jpg", 90));
    ok &= writeFile(folder, "banknote_back.jpg",
                    encoded(banknote(QSize(100, 42), drawBanknoteBack), "jpg", 90));
    ok &= writeFile(folder, "hand_down.bmp", bmpFile(hand, 24));
    // The hand pointing up is the same hand turned over, pixel for pixel.
    ok &= writeFile(folder, "hand_up.bmp", bmpFile(hand.mirrored(false, true), 24));
    ok &= writeFile(folder, "winnings.bmp", bmpFile(winnings(), 24));
    ok &= writeFile(folder, "ruined.bmp", bmpFile(ruined(), 24));
    const Palette classic = classicPalette();
    ok &= writeFile(folder, "logo.bmp", bmpFile(toPalette(logo(), classic), 4, classic));
    ok &= writeFile(folder, "portrait.bmp", bmpFile(greyIndexed(portrait()), 8, greyPalette()));
    const Palette iconColours = emblemPalette();
    ok &= writeFile(folder, "tyubelki.ico", icoFile(toPalette(emblem(32), iconColours), iconColours));
    for (const int size : {32, 64, 128, 256})
        ok &= writeFile(folder, QStringLiteral("tyubelki-%1.png").arg(size),
                        encoded(emblem(size), "png"));
    return ok ? 0 : 1;
}
