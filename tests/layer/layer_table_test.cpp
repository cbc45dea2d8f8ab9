// The table as the player first sees it, pixel by pixel: the curtains hide the
// hands, only the labels made after them and the windowed controls show on
// them, the cups are red with a black rim, and the title stands in its green box.

#include "GameFixture.h"
#include "LayerProbe.h"

#include <QRegion>

#include <memory>

using namespace vcl;

namespace {

// What may show on a curtain: the labels created after it and every windowed control.
QRegion AboveTheCurtains()
{
    QRegion above;
    for (TLabel* label : {Form1->Label5, Form1->Label6, Form1->Label7, Form1->Label3, Form1->Label8, Form1->Label9,
                          Form1->Label10, Form1->Label11, Form1->Label12, Form1->Label13})
        if (label->Visible())
            above += label->QtBounds();
    for (TWinControl* control : std::initializer_list<TWinControl*>{Form1->Edit1, Form1->Button3, Form1->Button4,
                                                                    Form1->Button1, Form1->Button2, Form1->SpinEdit1,
                                                                    Form1->Button5, Form1->Button6})
        if (control->Visible())
            above += control->QtBounds();
    return above;
}

// The pixels of rect, outside the region, that are not the colour.
int Uncovered(const QImage& image, const QRect& rect, const QRegion& except, QRgb colour)
{
    int uncovered = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (!except.contains(QPoint(x, y)) && image.pixel(x, y) != colour)
                ++uncovered;
    return uncovered;
}

} // namespace

class LayerTable : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<GameFixture>(); }
    void cleanup() { fixture.reset(); }

    void curtainsCoverTheirBoxLessTheLastColumnAndRow_data()
    {
        QTest::addColumn<int>("curtain");
        QTest::addColumn<QRect>("covered");
        QTest::newRow("upper curtain") << 5 << QRect(QPoint(296, 125), QPoint(407, 200));
        QTest::newRow("lower curtain") << 6 << QRect(QPoint(296, 280), QPoint(407, 367));
    }
    void curtainsCoverTheirBoxLessTheLastColumnAndRow()
    {
        QFETCH(int, curtain);
        QFETCH(QRect, covered);
        TShape* shape = curtain == 5 ? Form1->Shape5 : Form1->Shape6;
        QCOMPARE(shape->QtBounds().adjusted(0, 0, -1, -1), covered);
        const QImage image = layertest::Painted(*Form1);
        const QRgb colour = layertest::Rgb(shape->Brush().Color());
        QCOMPARE(Uncovered(image, covered, AboveTheCurtains(), colour), 0);
    }

    // Each hand lies wholly under its curtain, and nothing of it shows; without
    // the curtain it would.
    void handsAreHiddenByTheCurtainsAtStart_data()
    {
        QTest::addColumn<int>("hand");
        QTest::newRow("the cheat's hand") << 4;
        QTest::newRow("the player's hand") << 5;
    }
    void handsAreHiddenByTheCurtainsAtStart()
    {
        QFETCH(int, hand);
        TImage* image = hand == 4 ? Form1->Image4 : Form1->Image5;
        TShape* curtain = hand == 4 ? Form1->Shape5 : Form1->Shape6;
        QVERIFY(image->Visible());
        QVERIFY(curtain->QtBounds().adjusted(0, 0, -1, -1).contains(image->QtBounds()));
        const QRgb colour = layertest::Rgb(curtain->Brush().Color());
        QCOMPARE(Uncovered(layertest::Painted(*Form1), image->QtBounds(), AboveTheCurtains(), colour), 0);
        curtain->Hide();
        QVERIFY(Uncovered(layertest::Painted(*Form1), image->QtBounds(), AboveTheCurtains(), colour) > 0);
    }

    void cupsAreRedWithABlackRim_data()
    {
        QTest::addColumn<int>("cup");
        QTest::newRow("left") << 1;
        QTest::newRow("middle") << 2;
        QTest::newRow("right") << 3;
    }
    void cupsAreRedWithABlackRim()
    {
        QFETCH(int, cup);
        const TShape* shape = cup == 1 ? Form1->Shape1 : cup == 2 ? Form1->Shape2 : Form1->Shape3;
        const QRect box = shape->QtBounds();
        QCOMPARE(box.size(), QSize(75, 75));
        const QImage image = layertest::Painted(*Form1);
        const QPoint centre = box.center();
        QCOMPARE(image.pixel(centre), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(box.left(), centre.y()), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(box.right(), centre.y()), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(centre.x(), box.bottom()), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(box.left() + 1, centre.y()), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(box.left() - 1, centre.y()), layertest::Rgb(clBtnFace));
        QCOMPARE(image.pixel(box.topLeft()), layertest::Rgb(clBtnFace)); // a circle leaves the corners
    }

    // The title keeps its fixed green box, whatever its caption's size.
    void titleStandsInItsGreenBox()
    {
        const TLabel* title = Form1->Label1;
        QVERIFY(!title->AutoSize());
        QCOMPARE(title->QtBounds(), QRect(0, 0, 241, 65));
        const QImage image = layertest::Painted(*Form1);
        const QRgb green = qRgb(0, 128, 0);
        // The corners the emblem (from column 240) and the message (from row 64) leave free.
        for (const QPoint corner : {QPoint(0, 0), QPoint(239, 0), QPoint(0, 63), QPoint(239, 63)})
            QCOMPARE(image.pixel(corner), green);
        int silver = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 240; ++x)
                silver += image.pixel(x, y) == qRgb(192, 192, 192);
        QVERIFY(silver > 100); // the caption is there
    }

private:
    std::unique_ptr<GameFixture> fixture;
};

QTEST_MAIN(LayerTable)
#include "layer_table_test.moc"
