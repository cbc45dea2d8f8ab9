// The mouse on graphic controls: the receiver is decided when the event is
// taken from the queue, and the flat arrow buttons under the cups show their
// frames and count a click only when released inside.

#include "LayerProbe.h"

#include "Buttons.h"

#include <QMouseEvent>

#include <algorithm>

using namespace vcl;
using layertest::Painted;
using layertest::ShowAndWait;
using layertest::TProbe;

namespace {

QRgb Face() { return layertest::Rgb(clBtnFace); }

// Two probes overlapping at (60, 60): Under created first, Over last.
class THitForm : public TForm {
public:
    THitForm()
    {
        SetBounds(40, 40, 240, 200);
        Under = new TProbe(this, QRect(20, 20, 80, 80), Qt::red);
        Over = new TProbe(this, QRect(50, 50, 30, 30), Qt::blue);
    }
    TProbe* Under;
    TProbe* Over;
};

void PostClick(TForm& form, QPoint at)
{
    const QPointF local(at);
    const QPointF global(form.QtSurface()->mapToGlobal(at));
    QCoreApplication::postEvent(form.QtSurface(), new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(form.QtSurface(), new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The pointer as the form's surface sees it, delivered at once.
void Mouse(TForm& form, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(form.QtSurface()->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(form.QtSurface(), &event);
}

// A flat arrow button on a plain form.
class TArrowForm : public TForm {
public:
    TArrowForm()
    {
        SetBounds(40, 40, 200, 160);
        Arrow = new TSpeedButton(this);
        Arrow->SetBounds(35, 40, 25, 25);
        Arrow->SetFlat(true);
        Arrow->SetCaption("A");
        Arrow->OnClick = [this] { ++clicks; };
    }
    TSpeedButton* Arrow;
    int clicks = 0;
};

bool IsInk(QRgb pixel) { return qGray(pixel) < 128; }

// The bounding box of the caption's dark dots inside the button's frame.
QRect InkBox(const QImage& image, const QRect& box)
{
    QRect ink;
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        for (int x = box.left() + 1; x < box.right(); ++x)
            if (IsInk(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

enum class Frame { None, Raised, Sunken, Other };

// Which one-pixel frame the button shows on its outermost pixels.
Frame FrameOf(const QImage& image, const QRect& box)
{
    auto all = [&](const QRect& line, auto test) {
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left(); x <= line.right(); ++x)
                if (!test(image.pixel(x, y)))
                    return false;
        return true;
    };
    auto face = [](QRgb p) { return p == Face(); };
    auto light = [](QRgb p) { return qGray(p) > qGray(Face()); };
    auto dark = [](QRgb p) { return qGray(p) < qGray(Face()); };
    const QRect top(box.left(), box.top(), box.width() - 1, 1);
    const QRect left(box.left(), box.top(), 1, box.height() - 1);
    const QRect bottom(box.left() + 1, box.bottom(), box.width() - 1, 1);
    const QRect right(box.right(), box.top() + 1, 1, box.height() - 1);
    const QRect innerTop(box.left() + 1, box.top() + 1, box.width() - 2, 1);
    const QRect innerRight(box.right() - 1, box.top() + 1, 1, box.height() - 2);
    if (!all(innerTop, face) || !all(innerRight, face))
        return Frame::Other;
    if (all(top, face) && all(left, face) && all(bottom, face) && all(right, face))
        return Frame::None;
    if (all(top, light) && all(left, light) && all(bottom, dark) && all(right, dark))
        return Frame::Raised;
    if (all(top, dark) && all(left, dark) && all(bottom, light) && all(right, light))
        return Frame::Sunken;
    return Frame::Other;
}

void Apply(THitForm& form, const QString& change)
{
    if (change == "hide over")
        form.Over->Hide();
    else if (change == "show over")
        form.Over->Show();
    else if (change == "disable over")
        form.Over->SetEnabled(false);
    else if (change == "move over away")
        form.Over->SetLeft(150);
    else if (change == "move over back")
        form.Over->SetLeft(50);
    else if (change == "hide both") {
        form.Over->Hide();
        form.Under->Hide();
    } else if (!change.isEmpty())
        qFatal("no such change: %s", qPrintable(change));
}

} // namespace

Q_DECLARE_METATYPE(Frame)

class LayerInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { layertest::StartToolkit(); }

    // A click made while a sequence runs lands on what stands under the
    // pointer when the sequence ends, not on what stood there when it was made.
    void clickGoesToTheTopControlWhenTaken_data()
    {
        QTest::addColumn<QString>("before"); // made before the click is queued
        QTest::addColumn<QString>("meanwhile"); // after it is queued, before it is taken
        QTest::addColumn<QString>("receiver");
        QTest::newRow("both shown: the last created") << "" << "" << "over";
        QTest::newRow("shown meanwhile") << "hide over" << "show over" << "over";
        QTest::newRow("hidden meanwhile") << "" << "hide over" << "under";
        QTest::newRow("disabled meanwhile") << "" << "disable over" << "under";
        QTest::newRow("moved away meanwhile") << "" << "move over away" << "under";
        QTest::newRow("moved in meanwhile") << "move over away" << "move over back" << "over";
        QTest::newRow("nothing there any more") << "" << "hide both" << "none";
    }
    void clickGoesToTheTopControlWhenTaken()
    {
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, receiver);
        THitForm form;
        QVERIFY(ShowAndWait(form));
        Apply(form, before);
        const QPoint at(60, 65);
        PostClick(form, at);
        Apply(form, meanwhile);
        QCOMPARE(form.Over->presses.size() + form.Under->presses.size(), size_t(0));
        QCoreApplication::processEvents();
        TProbe* expected = receiver == "over" ? form.Over : receiver == "under" ? form.Under : nullptr;
        for (TProbe* probe : {form.Under, form.Over}) {
            const bool receives = probe == expected;
            QCOMPARE(probe->presses.size(), size_t(receives ? 1 : 0));
            QCOMPARE(probe->releases.size(), size_t(receives ? 1 : 0));
            if (receives)
                QCOMPARE(probe->presses.front(), at - probe->QtBounds().topLeft());
        }
    }

    // At rest a flat button shows only its caption; under the pointer a raised
    // frame; held down a sunken one with the caption one pixel right and down.
    void flatButtonFrames()
    {
        TArrowForm form;
        QVERIFY(ShowAndWait(form));
        const QRect box = form.Arrow->QtBounds();
        const QImage rest = Painted(form);
        QCOMPARE(FrameOf(rest, box), Frame::None);
        const QRect caption = InkBox(rest, box);
        QVERIFY(!caption.isEmpty());

        Mouse(form, QEvent::MouseMove, box.center());
        const QImage hot = Painted(form);
        QCOMPARE(FrameOf(hot, box), Frame::Raised);
        QCOMPARE(InkBox(hot, box), caption);

        Mouse(form, QEvent::MouseButtonPress, box.center());
        const QImage down = Painted(form);
        QCOMPARE(FrameOf(down, box), Frame::Sunken);
        QCOMPARE(InkBox(down, box), caption.translated(1, 1));

        Mouse(form, QEvent::MouseButtonRelease, box.center());
        QCOMPARE(FrameOf(Painted(form), box), Frame::Raised);
        Mouse(form, QEvent::MouseMove, QPoint(150, 120));
        QCOMPARE(FrameOf(Painted(form), box), Frame::None);
        QCOMPARE(form.clicks, 1);
    }

    void flatButtonClicksOnlyWhenReleasedInside_data()
    {
        QTest::addColumn<QList<QPoint>>("path"); // press, moves..., release
        QTest::addColumn<int>("clicks");
        QTest::addColumn<Frame>("frameAfter");
        const QPoint inside(45, 50);
        const QPoint outside(120, 50);
        QTest::newRow("pressed and released inside") << QList<QPoint>{inside, inside} << 1 << Frame::Raised;
        QTest::newRow("released outside") << QList<QPoint>{inside, outside, outside} << 0 << Frame::None;
        QTest::newRow("dragged out and back") << QList<QPoint>{inside, outside, inside, inside} << 1 << Frame::Raised;
        QTest::newRow("pressed outside, released inside") << QList<QPoint>{outside, inside, inside} << 0 << Frame::Raised;
    }
    void flatButtonClicksOnlyWhenReleasedInside()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(int, clicks);
        QFETCH(Frame, frameAfter);
        TArrowForm form;
        QVERIFY(ShowAndWait(form));
        Mouse(form, QEvent::MouseMove, path.first());
        Mouse(form, QEvent::MouseButtonPress, path.first());
        for (qsizetype i = 1; i + 1 < path.size(); ++i)
            Mouse(form, QEvent::MouseMove, path[i]);
        Mouse(form, QEvent::MouseButtonRelease, path.last());
        QCOMPARE(form.clicks, clicks);
        QCOMPARE(FrameOf(Painted(form), form.Arrow->QtBounds()), frameAfter);
    }

    // The arrows under the cups: character 0xE9 of the symbol font is an arrow
    // pointing up (0xEA, down): its head is the widest part, its apex a point.
    void symbolFontArrowPointsTheRightWay_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("up");
        QTest::newRow("up, as on the table") << 0xE9 << -11 << true;
        QTest::newRow("up, large") << 0xE9 << -40 << true;
        QTest::newRow("down, large") << 0xEA << -40 << false;
    }
    void symbolFontArrowPointsTheRightWay()
    {
        QFETCH(int, code);
        QFETCH(int, height);
        QFETCH(bool, up);
        TArrowForm form;
        form.Arrow->SetBounds(20, 20, 60, 60);
        form.Arrow->Font().SetName("Wingdings");
        form.Arrow->Font().SetCharset(SYMBOL_CHARSET);
        form.Arrow->Font().SetHeight(height);
        form.Arrow->SetCaption(QString(QChar(code)));
        QVERIFY(ShowAndWait(form));
        const QImage image = Painted(form);
        // Every dot the glyph touches counts: at the table's size the arrow is
        // mostly grey edges.
        std::vector<int> widths; // of each row of the glyph, from the top
        const QRect box = form.Arrow->QtBounds().adjusted(1, 1, -1, -1);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            int first = -1;
            int last = -1;
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixel(x, y) != Face()) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            if (first >= 0)
                widths.push_back(last - first + 1);
        }
        QVERIFY(widths.size() >= 8);
        if (!up)
            std::reverse(widths.begin(), widths.end());
        const auto widest = std::max_element(widths.begin(), widths.end());
        const int widestRow = static_cast<int>(widest - widths.begin());
        QVERIFY2(widestRow < static_cast<int>(widths.size()) / 2, qPrintable(QString::number(widestRow)));
        QVERIFY(widths.front() * 2 < *widest); // the apex
        QVERIFY(widths.back() * 4 < *widest * 3); // the stem
    }
};

QTEST_MAIN(LayerInput)
#include "layer_input_test.moc"
