// The table in a window scaled twice over (QT_SCALE_FACTOR=2, set by the test
// itself), as on a high-density screen. Everything must grow together: the
// layout point (x, y) is the block of device pixels from (2x, 2y) to
// (2x + 1, 2y + 1) of the grab,
// pictures are their own pixels doubled, and the letters are twice as tall.

#include "GameFixture.h"

#include <QtTest>

#include <algorithm>
#include <map>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);

QImage GrabTable() { return Form1->QtSurface()->grab().toImage(); }

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

bool Inside(const vcl::TControl* control, int x, int y) { return control->QtBounds().contains(x, y); }

} // namespace

class HiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(qGuiApp->devicePixelRatio(), 2.0);
    }

    void grabIsTheLayoutDoubled()
    {
        GameFixture game;
        const QImage table = GrabTable();
        QCOMPARE(table.devicePixelRatio(), 2.0);
        QCOMPARE(table.size(), Form1->QtSurface()->size() * 2);
    }

    void pixelsStandAtDoubledPlaces_data()
    {
        QTest::addColumn<QPoint>("layout");
        QTest::addColumn<QColor>("colour");
        // The cups stand at 10, 110 and 210, 200 pixels down, 75 across.
        QTest::newRow("centre of the left cup") << QPoint(47, 237) << kRed;
        QTest::newRow("centre of the right cup") << QPoint(247, 237) << kRed;
        QTest::newRow("outline at the left cup's left edge") << QPoint(10, 237) << kBlack;
        QTest::newRow("table left of the left cup") << QPoint(9, 237) << vcl::QtColor(vcl::clBtnFace);
        QTest::newRow("table between two cups") << QPoint(97, 237) << vcl::QtColor(vcl::clBtnFace);
        // The title box spans 241 x 65; its lower right corner holds no letters.
        QTest::newRow("title box") << QPoint(235, 60) << kGreen;
        QTest::newRow("below the title box") << QPoint(100, 66) << vcl::QtColor(vcl::clBtnFace);
    }

    void pixelsStandAtDoubledPlaces()
    {
        QFETCH(QPoint, layout);
        QFETCH(QColor, colour);
        GameFixture game;
        QCOMPARE(At(GrabTable(), 2 * layout.x(), 2 * layout.y()), colour);
    }

    // The cheat's hand waits behind the upper curtain: none of its pixels may show
    // where no label stands over the curtain.
    void curtainHidesTheHand()
    {
        GameFixture game;
        vcl::TImage* hand = Form1->Image4;
        const vcl::TShape* curtain = Form1->Shape5;
        const vcl::TLabel* labels[] = {Form1->Label3, Form1->Label8, Form1->Label9, Form1->Label12, Form1->Label13};
        const QColor face = vcl::QtColor(vcl::clBtnFace);
        const QImage picture = hand->Picture().QtImage();
        const QImage table = GrabTable();
        int checked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int lx = hand->Left() + x;
                const int ly = hand->Top() + y;
                const QColor painted = picture.pixelColor(x, y);
                if (painted == Qt::white || painted == face || !Inside(curtain, lx, ly))
                    continue; // transparent, or no different from the curtain
                if (std::any_of(std::begin(labels), std::end(labels),
                                [&](const vcl::TLabel* label) { return Inside(label, lx, ly); }))
                    continue;
                QCOMPARE(At(table, 2 * lx, 2 * ly), face);
                QCOMPARE(At(table, 2 * lx + 1, 2 * ly + 1), face);
                ++checked;
            }
        }
        QVERIFY2(checked > 1000, "the hand should lie mostly behind the bare curtain");
    }

    // Scaling a picture twice over needs no new colours: each of its pixels
    // becomes a block of four of the same colour.
    void picturesDoubleWithoutBlur()
    {
        GameFixture game;
        vcl::TImage* banknote = Form1->Image2; // the pot's face side, nothing over its upper part
        banknote->Show();
        Form1->Refresh();
        const QImage picture = banknote->Picture().QtImage();
        const int rows = std::min(picture.height(), Form1->Shape6->Top() - banknote->Top());
        const QImage table = GrabTable();
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int dx = 2 * (banknote->Left() + x);
                const int dy = 2 * (banknote->Top() + y);
                const QColor source = picture.pixelColor(x, y);
                for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                    if (At(table, dx + d.x(), dy + d.y()) != source)
                        QFAIL(qPrintable(QStringLiteral("picture pixel (%1, %2) is not doubled").arg(x).arg(y)));
                }
            }
        }
    }

    // The window font's letters are drawn twice as tall, filling the label's doubled
    // box. A bitmap strike drawn at its own size would stay within 13 device pixels.
    void windowFontLettersDouble()
    {
        GameFixture game;
        const vcl::TLabel* label = Form1->Label8; // "Деньги шулера(руб)", the window font
        const QRect box(2 * label->Left(), 2 * label->Top(), 2 * label->Width(), 2 * label->Height());
        const QImage table = GrabTable();
        QRect ink;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(table.pixel(x, y)) < 100)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.height() > 13, qPrintable(QStringLiteral("letters %1 device pixels tall").arg(ink.height())));
        QVERIFY2(ink.width() * 4 >= box.width() * 3,
                 qPrintable(QStringLiteral("text %1 of %2 device pixels wide").arg(ink.width()).arg(box.width())));
    }

    // With the outline font in place of the bitmap one, the words beside each
    // other on the table still leave room between them.
    void labelsKeepClear_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("cheat's purse") << "Label8" << "Label9";
        QTest::newRow("player's purse") << "Label10" << "Label11";
        QTest::newRow("round counter") << "Label12" << "Label13";
        QTest::newRow("cheat over his purse") << "Label3" << "Label8";
    }

    void labelsKeepClear()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        GameFixture game;
        game.SignUp("Вася", "100000"); // the purses show their largest amount
        const std::map<QString, const vcl::TLabel*> labels = {
            {"Label3", Form1->Label3}, {"Label8", Form1->Label8}, {"Label9", Form1->Label9},
            {"Label10", Form1->Label10}, {"Label11", Form1->Label11}, {"Label12", Form1->Label12},
            {"Label13", Form1->Label13}};
        const QRect a = labels.at(first)->QtBounds();
        const QRect b = labels.at(second)->QtBounds();
        QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("%1 %2,%3 %4x%5 meets %6 %7,%8 %9x%10")
                                                  .arg(first).arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                                                  .arg(second).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
    }
};

// The scale is the test's own, not the environment's: Wine, for one, hands a
// Windows program no variable whose name begins with QT_.
int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "hidpi_test.moc"
