// Painting: Refresh puts every change on the screen before it returns and
// nothing reaches the screen between refreshes; the graphic controls are
// painted in creation order, each inside its own box, under every windowed
// control; labels, shapes and pictures paint the pixels the table relies on.

#include "LayerProbe.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QFontMetrics>
#include <QTemporaryDir>

using namespace vcl;
using layertest::Painted;
using layertest::Rgb;
using layertest::ShowAndWait;
using layertest::Stray;
using layertest::TProbe;

namespace {

// The desktop's button face, read once the application has its palette.
QRgb Face() { return Rgb(clBtnFace); }
// qRgb sets the alpha to 255, as QImage::pixel does for an opaque picture, so these can be
// compared with grabbed pixels by plain equality.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kAqua = qRgb(0, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A probe and a borderless memo of their own colours on a plain form.
class TRefreshForm : public TForm {
public:
    // The three children stand well apart: the probe covers 10..49 both ways, the memo x 150..209
    // and y 10..49, the still probe starts at (250, 170). The sample points and repaint counts
    // below rely on these gaps, so check them when a box changes.
    TRefreshForm()
    {
        SetBounds(40, 40, 320, 240);
        Probe = new TProbe(this, QRect(10, 10, 40, 40), Qt::red);
        Still = new TProbe(this, QRect(250, 170, 30, 30), Qt::blue);
        Memo = new TMemo(this);
        Memo->SetBounds(150, 10, 60, 40);
        Memo->SetReadOnly(true); // no text cursor
        Memo->SetBorderStyle(bsNone);
        Memo->SetColor(clAqua);
    }
    TProbe* Probe;
    TProbe* Still;
    TMemo* Memo;
};

// The tiny picture of a test, written where TPicture::LoadFromFile can read it.
QString SavePicture(const QTemporaryDir& dir, const QString& name, const QList<QList<QRgb>>& rows)
{
    // The outer list is the height and its first row the width, so rows must hold at least one row
    // and none may be shorter than the first.
    QImage image(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y][x]);
    const QString path = dir.filePath(name);
    // QImage::save picks the format from the name's suffix. The tests use png and bmp, which keep
    // colours exactly; a lossy format would break the pixel comparisons.
    if (!image.save(path))
        qFatal("cannot write the test picture %s", qPrintable(path));
    return path;
}

// The text as a label must show it: drawn plainly, in the label's font and
// colour, on the label's colour.
QImage PlainlyDrawn(TLabel& label, const QString& text)
{
    QImage image(label.Width(), label.Height(), QImage::Format_RGB32);
    image.fill(Rgb(label.Color()));
    QPainter painter(&image);
    painter.setFont(label.Font().QtFont());
    painter.setPen(QtColor(label.Font().Color()));
    // Without Qt::TextShowMnemonic an ampersand is drawn as an ordinary character, so the caller
    // passes the text as it should appear, not the caption with its markers.
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return image;
}

// Everything that differs from the background counts, including the blended pixels at the edges of
// smoothed letters. The result is a measure of the ink, not of the pixels in the text colour.
int InkPixels(const QImage& image, QRgb background)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background;
    return ink;
}

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills a table, and the slot of the same
// name without the ending then runs once per row. The tests build their own forms on the stack, so
// no control outlives its row.
class LayerPaint : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before any data slot, so the tables below that call Face() read the
    // colour after the toolkit has started.
    void initTestCase() { layertest::StartToolkit(); }

    // Between a handler's refreshes the screen keeps the last frame; Refresh
    // returns with every change on it, windowed controls' changes included.
    void refreshPutsTheChangeOnTheScreen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("before");
        QTest::addColumn<QRgb>("after");
        QTest::newRow("graphic control recoloured") << "recolour" << QPoint(30, 30) << kRed << kBlue;
        // SetLeft(70) moves the probe from columns 10..49 to 70..109. Column 20 lies in the old
        // box alone and column 95 in the new one alone, so the two rows check the erasing and the
        // drawing separately.
        QTest::newRow("graphic control moved: old place") << "move" << QPoint(20, 30) << kRed << Face();
        QTest::newRow("graphic control moved: new place") << "move" << QPoint(95, 30) << Face() << kRed;
        QTest::newRow("graphic control hidden") << "hide" << QPoint(30, 30) << kRed << Face();
        // The memo moves from columns 150..209 to 230..289: 160 is left bare and 240 is newly
        // covered.
        QTest::newRow("memo moved: old place") << "move memo" << QPoint(160, 30) << kAqua << Face();
        QTest::newRow("memo moved: new place") << "move memo" << QPoint(240, 30) << Face() << kAqua;
        QTest::newRow("memo recoloured") << "recolour memo" << QPoint(180, 30) << kAqua << qRgb(255, 0, 255);
        QTest::newRow("memo hidden") << "hide memo" << QPoint(180, 30) << kAqua << Face();
        // (100, 150) lies outside all three controls, so the form's own background is what gets
        // sampled.
        QTest::newRow("form recoloured") << "form colour" << QPoint(100, 150) << Face() << qRgb(0, 128, 0);
    }
    void refreshPutsTheChangeOnTheScreen()
    {
        QFETCH(QString, change);
        QFETCH(QPoint, at);
        QFETCH(QRgb, before);
        QFETCH(QRgb, after);
        TRefreshForm form;
        QVERIFY(ShowAndWait(form));
        // This waits for the first frame and also proves that the sampled point starts in the
        // expected colour; otherwise the check after the change could pass for nothing.
        QTRY_COMPARE(layertest::OnScreen(form).pixel(at), before);
        const int paints = form.Probe->paints;

        if (change == "recolour")
            form.Probe->SetColour(Qt::blue);
        else if (change == "move")
            form.Probe->SetLeft(70);
        else if (change == "hide")
            form.Probe->Hide();
        else if (change == "move memo")
            form.Memo->SetLeft(230);
        else if (change == "recolour memo")
            form.Memo->SetColor(clFuchsia);
        else if (change == "hide memo")
            form.Memo->Hide();
        else
            form.SetColor(clGreen);
        // QCOMPARE and not QTRY_COMPARE: the latter runs the event loop while it retries, and the
        // pending paint could then reach the screen before Refresh.
        QCOMPARE(layertest::OnScreen(form).pixel(at), before);
        // The counter catches a repaint of the probe that the sampled pixel would not reveal.
        QCOMPARE(form.Probe->paints, paints);

        form.Refresh();
        // Compared at once, with no retry, because the change has to be on the screen when Refresh
        // returns.
        QCOMPARE(layertest::OnScreen(form).pixel(at), after);
    }

    // A change that no Refresh follows still reaches the screen once the
    // handler returns to the event loop.
    void theEventLoopPaintsWhatNoRefreshDid()
    {
        TRefreshForm form;
        QVERIFY(ShowAndWait(form));
        QTRY_COMPARE(layertest::OnScreen(form).pixel(30, 30), kRed);
        form.Probe->SetColour(Qt::blue);
        // The retries run the event loop, which stands in for the handler having returned. Refresh
        // is left out on purpose.
        QTRY_COMPARE(layertest::OnScreen(form).pixel(30, 30), kBlue);
    }

    // A refresh repaints the boxes that changed and nothing else: the shuffle
    // refreshes dozens of times a second.
    void refreshRepaintsOnlyWhatChanged()
    {
        TRefreshForm form;
        QVERIFY(ShowAndWait(form));
        form.Refresh();
        QTRY_VERIFY(form.Still->paints > 0);
        // Paints still queued from showing the window are given time to arrive, so that they are
        // not counted as the work of the Refresh below.
        QTest::qWait(50);
        const int probePaints = form.Probe->paints;
        const int stillPaints = form.Still->paints;
        form.Probe->SetTop(20);
        // The memo's old and new boxes touch neither probe, so its move must add nothing to either
        // count.
        form.Memo->SetTop(30);
        form.Refresh();
        // Rows 10..49 and 20..59 overlap, yet the old and the new box must be served by a single
        // paint of the probe, not one for each.
        QCOMPARE(form.Probe->paints, probePaints + 1);
        form.Refresh(); // nothing changed since
        QCOMPARE(form.Probe->paints, probePaints + 1);
        QCOMPARE(form.Still->paints, stillPaints);
    }

    // A control moved in several steps between two paints (its left, then its
    // top) repaints the box it was painted in and the box it ends in, never the
    // boxes it passed through, whether Refresh paints the frame or the event
    // loop does once the handler returns.
    void aMoveRepaintsOnlyTheOldAndTheNewBox_data()
    {
        QTest::addColumn<QList<QPoint>>("steps");
        QTest::addColumn<bool>("hideAfter");
        QTest::addColumn<bool>("refresh");
        // Each point differs from the position before it in one coordinate. The loop below records
        // the box after both setters, so a step that changed both would pass through a box that is
        // never recorded.
        const QList<QPoint> leftThenTop{{70, 10}, {70, 100}};
        QTest::newRow("left, then top; Refresh") << leftThenTop << false << true;
        QTest::newRow("left, then top; between handlers") << leftThenTop << false << false;
        // The control ends where it began: nothing is uncovered, but the box at (70, 10) was still
        // passed through and must stay unpainted.
        QTest::newRow("there and back; Refresh") << QList<QPoint>{{70, 10}, {10, 10}} << false << true;
        QTest::newRow("three steps; between handlers")
            << QList<QPoint>{{70, 10}, {70, 100}, {130, 100}} << false << false;
        QTest::newRow("moved, then hidden; Refresh") << leftThenTop << true << true;
    }
    void aMoveRepaintsOnlyTheOldAndTheNewBox()
    {
        QFETCH(QList<QPoint>, steps);
        QFETCH(bool, hideAfter);
        QFETCH(bool, refresh);
        TRefreshForm form;
        QVERIFY(ShowAndWait(form));
        QTRY_COMPARE(layertest::OnScreen(form).pixel(30, 30), kRed);
        // Late paints from showing the window must be over before the watch starts, or they would
        // be taken for repaints caused by the move.
        QTest::qWait(50);
        QRegion painted;
        // The watch adds to the region declared above it. Locals are destroyed in reverse order,
        // so the region outlives the watch.
        layertest::PaintWatch watch(form.QtSurface(), painted);

        const QRect old = form.Probe->QtBounds();
        QRegion passed;
        for (const QPoint& step : steps) {
            form.Probe->SetLeft(step.x());
            form.Probe->SetTop(step.y());
            passed += form.Probe->QtBounds();
        }
        if (hideAfter)
            form.Probe->Hide();
        const QRect now = form.Probe->QtBounds();
        // The part of the old box that must show the form again. From (10, 10) to (70, 100) that
        // is the whole old box; there and back it is empty; after Hide the old box counts in full,
        // whatever the new position.
        const QRegion gone = QRegion(old).subtracted(hideAfter ? QRegion() : QRegion(now));
        if (refresh)
            form.Refresh();
        // QRegion::contains(QRect) only asks for an overlap.
        const auto covers = [&painted](const QRect& box) { return painted.intersected(box) == QRegion(box); };
        // Evaluated afresh on every retry, with a new grab of the screen, since both the region
        // and the picture change while the event loop runs. The centre of the first rectangle
        // stands for the whole uncovered area.
        const auto shown = [&] {
            const QImage screen = layertest::OnScreen(form);
            return covers(old) && (hideAfter || (covers(now) && screen.pixel(now.center()) == kRed))
                && (gone.isEmpty() || screen.pixel(gone.begin()->center()) == Face());
        };
        if (!refresh)
            QTRY_VERIFY(shown()); // the event loop paints it
        // After a Refresh nothing has been waited for, so these checks also prove that the frame
        // was complete when it returned.
        QVERIFY(covers(old));
        if (!hideAfter) {
            QVERIFY(covers(now));
            QCOMPARE(layertest::OnScreen(form).pixel(now.center()), kRed);
        }
        if (!gone.isEmpty())
            QCOMPARE(layertest::OnScreen(form).pixel(gone.begin()->center()), Face());
        // With the steps (70, 10) and (70, 100) this leaves the box at (70, 10). The final box is
        // taken out even when the control was hidden, so a repaint there is not counted against
        // it.
        const QRegion between = passed.subtracted(old).subtracted(now);
        QVERIFY2(!painted.intersects(between), "a box the control only passed through was repainted");
    }

    void graphicControlsPaintInCreationOrderInsideTheirBoxes_data()
    {
        // Both orders are run so that the result has to follow creation and cannot come from the
        // colour or the position of a box.
        QTest::addColumn<bool>("redFirst");
        QTest::newRow("red, then blue") << true;
        QTest::newRow("blue, then red") << false;
    }
    void graphicControlsPaintInCreationOrderInsideTheirBoxes()
    {
        QFETCH(bool, redFirst);
        TForm form;
        form.SetBounds(40, 40, 240, 200);
        const QRect redBox(10, 10, 60, 60);
        const QRect blueBox(40, 40, 60, 60);
        // Both paint far beyond their boxes; only the clip keeps them in.
        if (redFirst) {
            new TProbe(&form, redBox, Qt::red, true);
            new TProbe(&form, blueBox, Qt::blue, true);
        } else {
            new TProbe(&form, blueBox, Qt::blue, true);
            new TProbe(&form, redBox, Qt::red, true);
        }
        QVERIFY(ShowAndWait(form));
        const QImage image = Painted(form);
        // Red covers 10..69 and blue 40..99 both ways, so they share 40..69. The control created
        // last must own every pixel of that square.
        const QRect overlap = redBox.intersected(blueBox);
        QVERIFY2(Stray(image, overlap, redFirst ? kBlue : kRed).isEmpty(),
                 qPrintable(Stray(image, overlap, redFirst ? kBlue : kRed)));
        QCOMPARE(image.pixel(15, 15), kRed);
        QCOMPARE(image.pixel(95, 95), kBlue);
        // (75, 20) is right of red and above blue, (20, 75) below red and left of blue. Paint
        // leaking from either box would show there.
        for (const QPoint outside : {QPoint(5, 5), QPoint(75, 20), QPoint(20, 75), QPoint(105, 60), QPoint(150, 150)})
            QCOMPARE(image.pixel(outside), Face());
    }

    // The entry boxes and buttons always stand above the table's pictures,
    // whichever was created first.
    void windowedControlsStandAboveGraphicOnes_data()
    {
        QTest::addColumn<bool>("memoFirst");
        QTest::newRow("memo created first") << true;
        QTest::newRow("memo created last") << false;
    }
    void windowedControlsStandAboveGraphicOnes()
    {
        QFETCH(bool, memoFirst);
        TForm form;
        form.SetBounds(40, 40, 240, 200);
        TMemo* memo = nullptr;
        // One function for both orders, so the rows differ in nothing but the moment of creation.
        auto addMemo = [&] {
            memo = new TMemo(&form);
            memo->SetBounds(60, 50, 80, 60);
            memo->SetReadOnly(true); // no text cursor
            memo->SetBorderStyle(bsNone);
            memo->SetColor(clAqua);
        };
        if (memoFirst)
            addMemo();
        // The probe's box, columns 20..179 and rows 20..139, encloses the whole memo and its paint
        // reaches beyond that. If the order were wrong, red would show inside the memo.
        new TProbe(&form, QRect(20, 20, 160, 120), Qt::red, true);
        if (!memoFirst)
            addMemo();
        QVERIFY(ShowAndWait(form));
        const QImage image = Painted(form);
        QVERIFY2(Stray(image, memo->QtBounds(), kAqua).isEmpty(), qPrintable(Stray(image, memo->QtBounds(), kAqua)));
        // A point in the probe's box but outside the memo proves that the probe was painted at
        // all.
        QCOMPARE(image.pixel(30, 30), kRed);
    }

    // A label paints its whole box in its colour first: over a curtain or a cup
    // nothing of what lies beneath shows through between the letters.
    void labelPaintsItsBoxBeforeTheText_data()
    {
        QTest::addColumn<TColor>("colour");
        QTest::addColumn<QString>("caption");
        QTest::newRow("button face by default") << TColor(clBtnFace) << "Шулер";
        QTest::newRow("aqua") << TColor(clAqua) << "Шулер";
        // Even this row needs a box at least one pixel wide and high: for a zero width at left 20,
        // bottomRight would give column 19, which is the red probe and not the label.
        QTest::newRow("empty caption") << TColor(clBtnFace) << "";
    }
    void labelPaintsItsBoxBeforeTheText()
    {
        QFETCH(TColor, colour);
        QFETCH(QString, caption);
        TForm form;
        form.SetBounds(40, 40, 240, 200);
        // Red beneath the label makes any pixel it fails to fill stand out. The label must end
        // before column 200, because the last check expects red just right of it.
        new TProbe(&form, QRect(0, 0, 200, 100), Qt::red);
        auto* label = new TLabel(&form);
        label->SetLeft(20);
        label->SetTop(30);
        // The default row sets no colour, so it tests the one the label is created with.
        if (colour != clBtnFace)
            label->SetColor(colour);
        label->SetCaption(caption);
        QVERIFY(ShowAndWait(form));
        const QImage image = Painted(form);
        const QRect box = label->QtBounds();
        int reds = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                reds += image.pixel(x, y) == kRed;
        QCOMPARE(reds, 0);
        QCOMPARE(image.pixel(box.bottomRight()), Rgb(colour));
        QCOMPARE(image.pixel(box.right() + 1, box.top()), kRed);
    }

    // An ampersand is not shown: it underlines the next character, and a
    // doubled one shows once.
    void labelAmpersandsUnderlineOrShowOnce_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("underlined");
        QTest::newRow("&a") << "&a" << "a" << true;
        QTest::newRow("&&") << "&&" << "&" << false;
        QTest::newRow("Деньги && ставки") << "Деньги && ставки" << "Деньги & ставки" << false;
        // Read from the left: the first two give one visible ampersand, the third marks the b. The
        // label shows two characters, with the second underlined.
        QTest::newRow("&&&b") << "&&&b" << "&b" << true;
    }
    void labelAmpersandsUnderlineOrShowOnce()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(bool, underlined);
        TForm form;
        form.SetBounds(40, 40, 300, 120);
        auto* label = new TLabel(&form);
        label->SetCaption(caption);
        // The automatic width must be measured on the text without its markers. It is checked
        // before the form is shown, so sizing may not wait for the first paint.
        QCOMPARE(label->Width(), QFontMetrics(label->Font().QtFont()).horizontalAdvance(shown));
        QVERIFY(ShowAndWait(form));
        const QImage marked = Painted(form).copy(label->QtBounds());
        const QImage plain = PlainlyDrawn(*label, shown);
        // With nothing underlined the two pictures must agree in every pixel, so the check for
        // additional ink does not apply.
        if (!underlined) {
            QCOMPARE(marked, plain);
            return;
        }
        // The plain text's every dot, and a line more.
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != Face())
                    QCOMPARE(marked.pixel(x, y), plain.pixel(x, y));
        // The underline has to add at least half the advance of the marked character: 4 pixels for
        // an advance of 8. shown.right(1) is that character because both underlined rows mark
        // their last one; a row marking another needs a different measure.
        QVERIFY(InkPixels(marked, Face()) >= InkPixels(plain, Face()) + QFontMetrics(label->Font().QtFont()).horizontalAdvance(shown.right(1)) / 2);
    }

    // A label of fixed size cuts its caption at the box's right edge.
    void labelWithoutAutoSizeCutsTheCaption()
    {
        TForm form;
        form.SetBounds(40, 40, 300, 120);
        auto* label = new TLabel(&form);
        // With automatic sizing left on, the caption would set the width and there would be
        // nothing to cut.
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 40, 30);
        label->SetColor(clGreen);
        // The sixteen letters would have to be 2.5 pixels wide each to fit into 40, so at this
        // size the text is certain to run over.
        label->Font().SetHeight(-24);
        label->SetCaption("ТюбелькиТюбельки");
        QCOMPARE(label->QtBounds(), QRect(10, 10, 40, 30));
        QVERIFY(ShowAndWait(form));
        const QImage image = Painted(form);
        // Some text must be visible inside the box; otherwise a label that drew nothing would pass
        // the overflow check.
        QVERIFY(InkPixels(image.copy(10, 10, 40, 30), qRgb(0, 128, 0)) > 0);
        // Column 50 is the first one past the box (10 + 40). The strip is taller than the box, so
        // letters spilling over at the right are found at any height.
        QVERIFY2(Stray(image, QRect(50, 0, 100, 60), Face()).isEmpty(), qPrintable(Stray(image, QRect(50, 0, 100, 60), Face())));
    }

    // A cup: the circle has the diameter of the box's smaller side, centred,
    // a one-pixel black outline and a red inside.
    void circleIsCentredWithTheSmallerSide_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("cup") << QSize(75, 75);
        QTest::newRow("wide box") << QSize(100, 60);
        QTest::newRow("tall box") << QSize(60, 100);
    }
    void circleIsCentredWithTheSmallerSide()
    {
        QFETCH(QSize, size);
        TForm form;
        form.SetBounds(40, 40, 200, 200);
        auto* shape = new TShape(&form);
        shape->SetBounds(20, 20, size.width(), size.height());
        shape->SetShape(stCircle);
        shape->Brush().SetColor(clRed);
        QVERIFY(ShowAndWait(form));
        const QImage image = Painted(form);
        const int d = std::min(size.width(), size.height());
        // In the 100 by 60 box d is 60 and the spare 40 columns are halved: the circle spans
        // columns 40..99 and rows 20..79. The tall box shifts it down by 20 in the same way.
        const QRect circle(20 + (size.width() - d) / 2, 20 + (size.height() - d) / 2, d, d);
        const QPoint centre = circle.center();
        QCOMPARE(image.pixel(centre), kRed);
        // The outline on the outermost pixels of the circle, nothing beyond.
        QCOMPARE(image.pixel(circle.left(), centre.y()), kBlack);
        QCOMPARE(image.pixel(circle.right(), centre.y()), kBlack);
        QCOMPARE(image.pixel(centre.x(), circle.top()), kBlack);
        QCOMPARE(image.pixel(centre.x(), circle.bottom()), kBlack);
        QCOMPARE(image.pixel(circle.left() + 1, centre.y()), kRed);
        QCOMPARE(image.pixel(centre.x(), circle.bottom() - 1), kRed);
        QCOMPARE(image.pixel(circle.left() - 1, centre.y()), Face());
        QCOMPARE(image.pixel(circle.right() + 1, centre.y()), Face());
        QCOMPARE(image.pixel(centre.x(), circle.top() - 1), Face());
        QCOMPARE(image.pixel(centre.x(), circle.bottom() + 1), Face());
        // For d = 60 this point is about 40 pixels from the centre while the radius is 30, so it
        // belongs to the form.
        QCOMPARE(image.pixel(circle.topLeft() + QPoint(2, 2)), Face()); // the box's corner
    }

    void rectangleFillsItsBox_data()
    {
        QTest::addColumn<bool>("pen");
        QTest::newRow("with a pen: outlined") << true;
        QTest::newRow("without a pen: a curtain") << false;
    }
    void rectangleFillsItsBox()
    {
        QFETCH(bool, pen);
        TForm form;
        form.SetBounds(40, 40, 200, 200);
        auto* shape = new TShape(&form);
        shape->SetBounds(30, 40, 113, 77);
        shape->Brush().SetColor(clAqua);
        if (!pen)
            shape->Pen().SetStyle(psClear);
        QVERIFY(ShowAndWait(form));
        const QImage image = Painted(form);
        const QRect box = shape->QtBounds();
        // QVERIFY2 returns from the lambda alone, so after a failed strip the test goes on and
        // reports the others too.
        auto expectEvery = [&](const QRect& rect, QRgb colour) {
            QVERIFY2(Stray(image, rect, colour).isEmpty(), qPrintable(Stray(image, rect, colour)));
        };
        if (pen) {
            expectEvery(QRect(box.left(), box.top(), box.width(), 1), kBlack);
            expectEvery(QRect(box.left(), box.bottom(), box.width(), 1), kBlack);
            expectEvery(QRect(box.left(), box.top(), 1, box.height()), kBlack);
            expectEvery(QRect(box.right(), box.top(), 1, box.height()), kBlack);
            // The box shrunk by one pixel on every side, which pins the outline to a thickness of
            // exactly one.
            expectEvery(box.adjusted(1, 1, -1, -1), kAqua);
        } else {
            // The box less its rightmost column and bottom row.
            expectEvery(box.adjusted(0, 0, -1, -1), kAqua);
            // The box spans columns 30..142 and rows 40..116. Without a pen the fill stops at
            // column 141 and row 115, and the form shows in the last column and row.
            expectEvery(QRect(box.right(), box.top(), 1, box.height()), Face());
            expectEvery(QRect(box.left(), box.bottom(), box.width(), 1), Face());
        }
        // One pixel wider than the box at both ends, so the two upper corners are covered as well.
        expectEvery(QRect(box.left() - 1, box.top() - 1, box.width() + 2, 1), Face());
        expectEvery(QRect(box.left() - 1, box.top(), 1, box.height()), Face());
    }

    void imageSizesAndStretches_data()
    {
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("auto size") << true << false << QRect(10, 10, 2, 2);
        QTest::newRow("fixed box") << false << false << QRect(10, 10, 20, 20);
        QTest::newRow("stretched") << false << true << QRect(10, 10, 20, 20);
    }
    void imageSizesAndStretches()
    {
        QFETCH(bool, autoSize);
        QFETCH(bool, stretch);
        QFETCH(QRect, bounds);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = SavePicture(dir, "quarters.png", {{kRed, kBlue}, {kBlack, kAqua}});
        TForm form;
        form.SetBounds(40, 40, 200, 200);
        auto* image = new TImage(&form);
        image->SetBounds(10, 10, 20, 20);
        // Set before the picture is loaded, so loading itself has to shrink the 20 by 20 box to
        // the picture's 2 by 2.
        image->SetAutoSize(autoSize);
        image->SetStretch(stretch);
        image->Picture().LoadFromFile(path);
        QCOMPARE(image->QtBounds(), bounds);
        QVERIFY(ShowAndWait(form));
        const QImage painted = Painted(form);
        // The size of one picture pixel on the form: 20 / 2 = 10 when stretched, else 1. The four
        // samples are then (10, 10), (20, 10), (10, 20) and (29, 29), or the 2 by 2 pixels
        // themselves.
        const int half = stretch ? 10 : 1;
        QCOMPARE(painted.pixel(10, 10), kRed);
        QCOMPARE(painted.pixel(10 + half, 10), kBlue);
        QCOMPARE(painted.pixel(10, 10 + half), kBlack);
        QCOMPARE(painted.pixel(10 + 2 * half - 1, 10 + 2 * half - 1), kAqua);
        // Beyond the picture (unstretched) or the box, the form shows.
        QCOMPARE(painted.pixel(10 + 2 * half, 10), Face());
        // In the fixed, unstretched row this point is still inside the control's box, so the image
        // must not fill the part its picture leaves free.
        QCOMPARE(painted.pixel(10, 10 + 2 * half), Face());
    }

    // The hands: pure white is transparent, everything else covers.
    void transparentImageShowsWhatLiesBeneathWhereWhite_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("setBeforeLoading");
        QTest::newRow("transparent, set first") << true << true;
        QTest::newRow("transparent, set after loading") << true << false;
        QTest::newRow("opaque") << false << true;
    }
    void transparentImageShowsWhatLiesBeneathWhereWhite()
    {
        QFETCH(bool, transparent);
        QFETCH(bool, setBeforeLoading);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // One step away from white in a single channel: a comparison with any tolerance would
        // wrongly make it transparent.
        const QRgb almostWhite = qRgb(254, 255, 255);
        const QString path = SavePicture(dir, "hand.bmp", {{kWhite, kBlack, almostWhite}});
        TForm form;
        form.SetBounds(40, 40, 200, 200);
        new TProbe(&form, QRect(0, 0, 50, 50), Qt::red);
        auto* image = new TImage(&form);
        image->SetBounds(10, 10, 20, 20);
        image->SetAutoSize(true);
        // The flag is set before or after loading, depending on the row, so it must work on a
        // picture still to come as well as on one already there.
        if (setBeforeLoading)
            image->SetTransparent(transparent);
        image->Picture().LoadFromFile(path);
        if (!setBeforeLoading)
            image->SetTransparent(transparent);
        QVERIFY(ShowAndWait(form));
        const QImage painted = Painted(form);
        // The white pixel gives way to the red probe beneath it. In the opaque row it stays white,
        // which shows that the flag makes the difference.
        QCOMPARE(painted.pixel(10, 10), transparent ? kRed : kWhite);
        QCOMPARE(painted.pixel(11, 10), kBlack);
        QCOMPARE(painted.pixel(12, 10), almostWhite);
    }
};

// The macro supplies main and creates the application object before the tests run. As the Q_OBJECT
// class is defined in a .cpp, its moc output has to be included after it.
QTEST_MAIN(LayerPaint)
#include "layer_paint_test.moc"
