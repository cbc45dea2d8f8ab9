// The pick and the settlement: which cups stand lifted, where the ball shows,
// what the purses read, the winner's hand carrying the pot behind its curtain,
// and the game-over window that ends the program.

#include "GameFixture.h"

#include <QtTest>

#include <optional>

using namespace vcl;

namespace {

constexpr int kCupLeft[] = {10, 110, 210}; // slot 1, 2, 3
constexpr int kBallLeft[] = {36, 136, 236};
// Where the curtains stand: whatever is behind them must not show.
const QRect kUpperCurtain(QPoint(296, 125), QPoint(407, 200));
const QRect kLowerCurtain(QPoint(296, 280), QPoint(407, 367));

// Ten exchanges (the count at a stake of one or two hundred) that leave the
// ball in the given slot and the cups out of their starting order.
// 0 exchanges slots 1 and 2, 1 slots 2 and 3, 2 slots 1 and 3.
std::deque<int> DrawsLeavingBallIn(int slot)
{
    switch (slot) {
    case 1: return {0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    case 2: return {0, 2, 1, 2, 2, 2, 2, 2, 2, 2};
    default: return {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
}

// Signs up with the amount, sets the stake and plays the shuffle so that the
// ball ends in the slot. Tells whether the arrows then wait for the pick.
bool ShuffleBallInto(GameFixture& g, const String& amount, int stake, int slot)
{
    g.SignUp("Вася", amount);
    Form1->SpinEdit1->SetValue(stake);
    g.draws = DrawsLeavingBallIn(slot);
    Form1->Button1->QtClick();
    return Form1->Shape4->Left() == kBallLeft[slot - 1] && Form1->SpeedButton1->Visible();
}

// Points at the arrow under the slot and clicks, as the player does.
void ClickArrow(int slot)
{
    const TSpeedButton* arrows[] = {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3};
    QTest::mouseClick(Form1->QtSurface(), Qt::LeftButton, {}, arrows[slot - 1]->QtBounds().center());
}

QImage GrabTable() { return Form1->QtSurface()->grab().toImage(); }

QString At(const QPoint& p) { return QString("(%1, %2)").arg(p.x()).arg(p.y()); }

int CupIndexInSlot(const TableFrame& f, int slot)
{
    for (int i = 0; i < 3; ++i) {
        if (f.cupLeft[i] == kCupLeft[slot - 1])
            return i;
    }
    return -1;
}

bool CupLifted(const TableFrame& f, int slot)
{
    const int i = CupIndexInSlot(f, slot);
    return i >= 0 && f.cupTop[i] == 150 && f.cupHeight[i] == 100 && !f.cupRound[i];
}

bool CupDown(const TableFrame& f, int slot)
{
    const int i = CupIndexInSlot(f, slot);
    return i >= 0 && f.cupTop[i] == 200 && f.cupHeight[i] == 75 && f.cupRound[i];
}

// What stands above the curtains and may show there: the labels and the windowed controls.
std::vector<QRect> OverTheCurtains()
{
    std::vector<QRect> boxes;
    const TControl* controls[] = {Form1->Label3, Form1->Label4, Form1->Label5, Form1->Label8,
                                  Form1->Label9, Form1->Label10, Form1->Label11, Form1->Label12,
                                  Form1->Label13, Form1->Button1, Form1->SpinEdit1};
    for (const TControl* control : controls) {
        if (control->Visible())
            boxes.push_back(control->QtBounds());
    }
    return boxes;
}

bool Covered(const QPoint& p, const std::vector<QRect>& boxes)
{
    return std::any_of(boxes.begin(), boxes.end(), [&](const QRect& box) { return box.contains(p); });
}

// The first point of the curtain that shows anything but the curtain's colour, if any.
std::optional<QPoint> LeakThroughCurtain(const QImage& grab, const QRect& curtain)
{
    const QColor face = QtColor(clBtnFace);
    const std::vector<QRect> over = OverTheCurtains();
    for (int y = curtain.top(); y <= curtain.bottom(); ++y) {
        for (int x = curtain.left(); x <= curtain.right(); ++x) {
            if (!Covered({x, y}, over) && grab.pixelColor(x, y) != face)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// Where either curtain shows anything but its own colour, told as a fault.
QString CurtainsFault(const QImage& grab)
{
    for (const QRect& curtain : {kUpperCurtain, kLowerCurtain}) {
        if (const std::optional<QPoint> leak = LeakThroughCurtain(grab, curtain))
            return "the curtain shows something at " + At(*leak);
    }
    return {};
}

// Compares the grab with the picture standing at the point, over the part of it
// that must show (white is see-through in a transparent picture). Returns how
// many pixels were compared; a difference is told in the fault.
int ComparePicture(const QImage& grab, TImage* image, const QPoint& at, const QRegion& showing, QString* fault)
{
    const QImage& picture = image->Picture().QtImage();
    const QRegion part = showing.intersected(QRect(at, picture.size()));
    int compared = 0;
    for (const QRect& box : part) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor want = picture.pixelColor(x - at.x(), y - at.y());
                if (image->Transparent() && want == Qt::white)
                    continue;
                if (grab.pixelColor(x, y) != want) {
                    *fault = "the picture differs at " + At({x, y});
                    return compared;
                }
                ++compared;
            }
        }
    }
    return compared;
}

// Whether the hand, standing at handTop when the table was grabbed, shows
// outside its curtain and not a pixel of it inside. Counts the pixels of it seen.
QString HandFault(const QImage& grab, TImage* hand, int handTop, const QRect& curtain, int* seen)
{
    if (const std::optional<QPoint> leak = LeakThroughCurtain(grab, curtain))
        return "the curtain shows something at " + At(*leak);
    const QRect box(QPoint(hand->Left(), handTop), hand->QtBounds().size());
    QString fault;
    *seen = ComparePicture(grab, hand, box.topLeft(), QRegion(box).subtracted(curtain), &fault);
    return fault;
}

} // namespace

class Pick : public QObject {
    Q_OBJECT

private slots:
    void settlesAndShowsTheBall_data();
    void settlesAndShowsTheBall();
    void handCarriesThePotBehindTheCurtain_data();
    void handCarriesThePotBehindTheCurtain();
    void pursesAsTypedBecomeDecimal_data();
    void pursesAsTypedBecomeDecimal();
    void ruinEndsTheGame_data();
    void ruinEndsTheGame();
};

void Pick::settlesAndShowsTheBall_data()
{
    QTest::addColumn<int>("ballSlot");
    QTest::addColumn<int>("pick");
    for (int ball = 1; ball <= 3; ++ball) {
        for (int pick = 1; pick <= 3; ++pick)
            QTest::addRow("ball %d, pick %d", ball, pick) << ball << pick;
    }
}

// Purses 500/500 at a stake of two hundred: a right pick shows the ball under
// the lifted cup at once; a wrong one leaves the empty cup a second, then
// lifts the others and shows where the ball was.
void Pick::settlesAndShowsTheBall()
{
    QFETCH(int, ballSlot);
    QFETCH(int, pick);
    const bool right = ballSlot == pick;

    GameFixture g;
    QVERIFY(ShuffleBallInto(g, "500", 2, ballSlot));
    const String round = Form1->Label12->Caption();
    g.ClearRecord();
    QImage atBall;
    g.onFrame = [&] {
        if (atBall.isNull() && Form1->Shape4->Visible())
            atBall = GrabTable();
    };
    ClickArrow(pick);
    g.onFrame = {};

    QVERIFY(!g.frames.empty());
    const TableFrame& first = g.frames.front();
    QCOMPARE(first.message, String("Продолжим"));
    QVERIFY(!Form1->SpeedButton1->Visible() && !Form1->SpeedButton2->Visible()
            && !Form1->SpeedButton3->Visible());
    for (int slot = 1; slot <= 3; ++slot)
        QVERIFY2(slot == pick ? CupLifted(first, slot) : CupDown(first, slot), qPrintable(QString::number(slot)));

    // The frame where the ball first shows, and the purses then.
    const int ballFrame = right ? 0 : 1;
    QCOMPARE(first.ballVisible, right);
    if (!right) {
        QCOMPARE(first.cheatPurse, String("500"));
        QCOMPARE(g.waits.front(), 1000);
        QCOMPARE(g.frames[1].clock - first.clock, 1000);
        for (int slot = 1; slot <= 3; ++slot)
            QVERIFY(CupLifted(g.frames[1], slot));
        // The ball shows before the pot is taken: the purses change with the hand's first frame.
        QCOMPARE(g.frames[1].cheatPurse, String("500"));
    }
    const TableFrame& shown = g.frames[ballFrame];
    QVERIFY(shown.ballVisible);
    QCOMPARE(shown.ballLeft, kBallLeft[ballSlot - 1]);
    const String cheatAfter = right ? "300" : "700";
    const String playerAfter = right ? "700" : "300";
    QCOMPARE(g.frames[right ? 0 : 2].cheatPurse, cheatAfter);
    QCOMPARE(g.frames[right ? 0 : 2].playerPurse, playerAfter);

    // On the screen at that frame: black just under the lifted cup that held
    // the ball, the form's face under an empty lifted cup, red where a cup stands.
    QVERIFY(!atBall.isNull());
    for (int slot = 1; slot <= 3; ++slot) {
        const QPoint underCup(kBallLeft[slot - 1] + 10, 255);
        const QPoint insideLifted(kBallLeft[slot - 1] + 10, 245);
        const bool lifted = right ? slot == pick : true;
        QColor want = lifted ? QtColor(clBtnFace) : QColor(Qt::red);
        if (slot == ballSlot)
            want = Qt::black;
        QCOMPARE(atBall.pixelColor(underCup), want);
        if (lifted)
            QCOMPARE(atBall.pixelColor(insideLifted), QColor(Qt::red));
    }
    // The hands wait behind their curtains: nothing of them shows yet.
    const QString hidden = CurtainsFault(atBall);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden));

    // After the pot is taken: the settled purses, the cups still as the pick
    // left them, the round unchanged and the buttons back.
    QCOMPARE(Form1->Label9->Caption(), cheatAfter);
    QCOMPARE(Form1->Label11->Caption(), playerAfter);
    for (int slot = 1; slot <= 3; ++slot)
        QCOMPARE(CupLifted(g.frames.back(), slot), !right || slot == pick);
    QCOMPARE(Form1->Label12->Caption(), round);
    QVERIFY(Form1->Button1->Enabled() && Form1->Button2->Enabled() && Form1->Button5->Enabled()
            && Form1->Button6->Enabled() && Form1->SpinEdit1->Enabled());
    QVERIFY(Form1->Visible());
    QVERIFY(!Form3->Visible());
}

void Pick::handCarriesThePotBehindTheCurtain_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("lead"); // frames before the hand moves
    QTest::addColumn<int>("rest"); // the hand's Top behind its curtain
    QTest::addColumn<int>("reach"); // its Top at the pot
    QTest::addColumn<int>("faceOffset"); // the face banknote's Top less the hand's, on the way back
    QTest::addColumn<int>("idleRest"); // the other hand, which never moves
    QTest::addColumn<int>("straddle"); // a Top where the hand is half behind its curtain
    QTest::addRow("the player's hand") << true << 0 << 280 << 200 << 40 << 125 << 240;
    QTest::addRow("the cheat's hand") << false << 2 << 125 << 205 << 0 << 280 << 165;
}

// The hand comes out from behind its curtain to the pot in 81 frames and goes
// back with it in 81 more, 50 ms each; the pot ends hidden with the hand. The
// next round puts the pot back on the table.
void Pick::handCarriesThePotBehindTheCurtain()
{
    QFETCH(bool, right);
    QFETCH(int, lead);
    QFETCH(int, rest);
    QFETCH(int, reach);
    QFETCH(int, faceOffset);
    QFETCH(int, idleRest);
    QFETCH(int, straddle);

    GameFixture g;
    TImage* hand = right ? Form1->Image5 : Form1->Image4;
    const QRect curtain = right ? kLowerCurtain : kUpperCurtain;
    QVERIFY(ShuffleBallInto(g, "5000", 1, 2));
    g.ClearRecord();
    QImage halfHidden;
    g.onFrame = [&] {
        if (halfHidden.isNull() && hand->Top() == straddle)
            halfHidden = GrabTable();
    };
    ClickArrow(right ? 2 : 1);
    g.onFrame = {};

    QCOMPARE(int(g.frames.size()), lead + 162);
    QCOMPARE(int(g.waits.size()), (right ? 0 : 1) + 162);
    for (size_t i = g.waits.size() - 162; i < g.waits.size(); ++i)
        QCOMPARE(g.waits[i], 50);

    auto handTop = [&](const TableFrame& f) { return right ? f.playerHandTop : f.cheatHandTop; };
    auto idleTop = [&](const TableFrame& f) { return right ? f.cheatHandTop : f.playerHandTop; };
    const int step = reach < rest ? -1 : 1;
    for (int i = 0; i < 162; ++i) {
        const TableFrame& f = g.frames[lead + i];
        const int moved = i < 81 ? i : 161 - i;
        QCOMPARE(handTop(f), rest + step * moved);
        QCOMPARE(idleTop(f), idleRest);
        if (i <= 80) {
            QCOMPARE(f.faceTop, 240);
            QCOMPARE(f.backTop, 200);
        } else {
            QCOMPARE(f.faceTop, handTop(f) + faceOffset);
            QCOMPARE(f.backTop, handTop(f));
        }
    }
    QCOMPARE(handTop(g.frames[lead + 80]), reach);
    QCOMPARE(g.frames[lead + 81].backTop, reach);
    QCOMPARE(g.frames.back().faceTop, rest + faceOffset);
    QCOMPARE(g.frames.back().backTop, rest);

    QVERIFY(!halfHidden.isNull());
    int seen = 0;
    const QString halfFault = HandFault(halfHidden, hand, straddle, curtain, &seen);
    QVERIFY2(halfFault.isEmpty(), qPrintable(halfFault));
    QVERIFY2(seen > 0, "nothing of the hand shows outside its curtain");

    // At rest the hand and the whole pot are behind the winner's curtain.
    QCOMPARE(hand->Top(), rest);
    const QString afterFault = CurtainsFault(GrabTable());
    QVERIFY2(afterFault.isEmpty(), qPrintable(afterFault));
    QVERIFY(curtain.contains(Form1->Image2->QtBounds()));
    QVERIFY(curtain.contains(Form1->Image3->QtBounds()));

    g.ClearRecord();
    QImage nextRound;
    g.onFrame = [&] {
        if (nextRound.isNull())
            nextRound = GrabTable();
    };
    Form1->Button1->QtClick();
    g.onFrame = {};
    QVERIFY(!g.frames.empty());
    QCOMPARE(g.frames.front().faceTop, 240);
    QCOMPARE(g.frames.front().backTop, 200);
    // Both banknotes show wherever no curtain stands; the back one lies over the face one.
    const QRegion open = QRegion(nextRound.rect()).subtracted(kUpperCurtain).subtracted(kLowerCurtain);
    QString fault;
    const int back = ComparePicture(nextRound, Form1->Image3, {304, 200}, open, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable("the back banknote: " + fault));
    QVERIFY(back > 0);
    const int face = ComparePicture(nextRound, Form1->Image2, {304, 240}, open.subtracted(Form1->Image3->QtBounds()), &fault);
    QVERIFY2(fault.isEmpty(), qPrintable("the face banknote: " + fault));
    QVERIFY(face > 0);
}

void Pick::pursesAsTypedBecomeDecimal_data()
{
    QTest::addColumn<String>("amount");
    QTest::addColumn<bool>("right");
    QTest::addColumn<String>("cheat");
    QTest::addColumn<String>("player");
    QTest::addRow("hexadecimal, won") << String("$1F4") << true << String("300") << String("700");
    QTest::addRow("hexadecimal, lost") << String("$1F4") << false << String("700") << String("300");
    QTest::addRow("leading blank, won") << String(" 500") << true << String("300") << String("700");
    QTest::addRow("leading blank, lost") << String(" 500") << false << String("700") << String("300");
}

// The purses show the amount as it was typed until the first settlement
// writes them afresh in plain decimal.
void Pick::pursesAsTypedBecomeDecimal()
{
    QFETCH(String, amount);
    QFETCH(bool, right);
    QFETCH(String, cheat);
    QFETCH(String, player);

    GameFixture g;
    QVERIFY(ShuffleBallInto(g, amount, 2, 3));
    QCOMPARE(Form1->Label9->Caption(), amount);
    QCOMPARE(Form1->Label11->Caption(), amount);
    ClickArrow(right ? 3 : 1);
    QCOMPARE(Form1->Label9->Caption(), cheat);
    QCOMPARE(Form1->Label11->Caption(), player);
}

void Pick::ruinEndsTheGame_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("byWindowManager");
    QTest::addRow("cheat ruined, OK") << true << false;
    QTest::addRow("cheat ruined, window closed") << true << true;
    QTest::addRow("player ruined, OK") << false << false;
    QTest::addRow("player ruined, window closed") << false << true;
}

// From 100/100 at a stake of one hundred the pick ruins one side: the table
// gives way to the game-over window with that side's words and picture only,
// and leaving that window, however, ends the program.
void Pick::ruinEndsTheGame()
{
    QFETCH(bool, right);
    QFETCH(bool, byWindowManager);

    GameFixture g;
    QVERIFY(ShuffleBallInto(g, "100", 1, 1));
    ClickArrow(right ? 1 : 2);

    QCOMPARE(Form1->Label9->Caption(), String(right ? "0" : "200"));
    QCOMPARE(Form1->Label11->Caption(), String(right ? "200" : "0"));
    QVERIFY(!Form1->Visible());
    QVERIFY(Form3->Visible());
    const TControl* cheatRuined[] = {Form3->Label1, Form3->Label2, Form3->Image1};
    const TControl* playerRuined[] = {Form3->Label3, Form3->Label4, Form3->Image2};
    for (const TControl* control : cheatRuined)
        QCOMPARE(control->Visible(), right);
    for (const TControl* control : playerRuined)
        QCOMPARE(control->Visible(), !right);
    QVERIFY(Form3->Button1->Focused());
    QVERIFY(!Application->Terminated());

    if (byWindowManager)
        Form3->QtWindow()->close();
    else
        Form3->Button1->QtClick();
    QVERIFY(Application->Terminated());
    QVERIFY(!Form3->Visible());
}

QTEST_MAIN(Pick)
#include "pick_test.moc"
