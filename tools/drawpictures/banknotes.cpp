// The banknote, 100 × 43 units, both sides in one colour scheme: warm paper, brown ink,
// a green tint. Stylised: wavy lines, rosettes and the value, no real security printing.

#include "banknotes.h"

#include "lettering.h"
#include "shapes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

namespace drawpictures {

namespace {

const QColor notePaper(238, 228, 198);
const QColor notePaperDeep(224, 208, 170);
const QColor noteTint(206, 180, 136);

} // namespace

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

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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

} // namespace drawpictures
