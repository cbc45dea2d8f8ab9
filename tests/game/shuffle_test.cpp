// The start of a round and the shuffle: the ball shown under the middle cup,
// the cheat's exchanges with their frames and waits, where the cups and the
// ball end up, and when the cheat refuses to start.

#include "GameFixture.h"

#include <QMouseEvent>
#include <QtTest>

#include <array>
#include <random>

using vcl::String;
using vcl::TShape;

namespace {

struct Move {
    void (*play)(int delay);
    int a, b; // the two slots exchanged, a < b
};

// Indexed by the cheat's draw: Random(3) picks the exchange.
const Move kMoves[] = {{Swap12, 1, 2}, {Swap23, 2, 3}, {Swap13, 1, 3}};

TShape* Cup(int k)
{
    TShape* const cups[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3};
    return cups[k - 1];
}

TShape* CupIn(int slot)
{
    TShape* const cups[] = {CupAt1, CupAt2, CupAt3};
    return cups[slot - 1];
}

int SlotLeft(int slot) { return 10 + 100 * (slot - 1); }

const String kChoose = QStringLiteral("Выберите наперсток, нажав нужную стрелку");
const String kLowerStakes = QStringLiteral("Снизьте, пожалуйста, ставки");

// The player's name and amount are in; the table waits for the first round.
void SignedUp(GameFixture& game, const String& amount)
{
    game.SignUp(QStringLiteral("Вася"), amount);
    game.ClearRecord();
}

} // namespace

class Shuffle : public QObject {
    Q_OBJECT

private slots:
    void exchangeFrames_data()
    {
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QList<QPoint>>("cupA"); // (Left, Top) at each frame
        QTest::addColumn<QList<QPoint>>("cupB");

        // In the neighbours' exchanges the left cup passes below, the right one above.
        QTest::newRow("Swap12") << 0 << 17 << QList<QPoint>{{43, 240}, {60, 240}, {77, 240}, {110, 200}}
                                << QList<QPoint>{{77, 160}, {60, 160}, {43, 160}, {10, 200}};
        QTest::newRow("Swap23") << 1 << 4 << QList<QPoint>{{143, 240}, {160, 240}, {177, 240}, {210, 200}}
                                << QList<QPoint>{{177, 160}, {160, 160}, {143, 160}, {110, 200}};
        // In the long one they go round the middle cup, one above it and one below.
        QTest::newRow("Swap13") << 2 << 240 << QList<QPoint>{{43, 240}, {110, 125}, {177, 240}, {210, 200}}
                                << QList<QPoint>{{177, 160}, {110, 275}, {43, 160}, {10, 200}};
    }

    void exchangeFrames()
    {
        QFETCH(int, move);
        QFETCH(int, delay);
        QFETCH(QList<QPoint>, cupA);
        QFETCH(QList<QPoint>, cupB);

        GameFixture game;
        const Move& m = kMoves[move];
        const int c = 6 - m.a - m.b; // the slot that stays out of it
        const long long start = game.clock;
        m.play(delay);

        QCOMPARE(game.waits, std::vector<int>(4, delay));
        QCOMPARE(game.frames.size(), size_t(4));
        for (int k = 0; k < 4; ++k) {
            const TableFrame& frame = game.frames[size_t(k)];
            QCOMPARE(frame.clock, start + delay * (k + 1)); // each frame after its wait
            QCOMPARE(QPoint(frame.cupLeft[m.a - 1], frame.cupTop[m.a - 1]), cupA.at(k));
            QCOMPARE(QPoint(frame.cupLeft[m.b - 1], frame.cupTop[m.b - 1]), cupB.at(k));
            QCOMPARE(QPoint(frame.cupLeft[c - 1], frame.cupTop[c - 1]), QPoint(SlotLeft(c), 200));
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(frame.cupHeight[i], 75);
                QVERIFY(frame.cupRound[i]);
            }
        }
        QCOMPARE(CupIn(m.a), Cup(m.b));
        QCOMPARE(CupIn(m.b), Cup(m.a));
        QCOMPARE(CupIn(c), Cup(c));
    }

    void ballFollowsItsCup_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("to");

        const struct {
            const char* row;
            int from, move, to;
        } rows[] = {
            {"slot 1, Swap12", 1, 0, 2}, {"slot 1, Swap23", 1, 1, 1}, {"slot 1, Swap13", 1, 2, 3},
            {"slot 2, Swap12", 2, 0, 1}, {"slot 2, Swap23", 2, 1, 3}, {"slot 2, Swap13", 2, 2, 2},
            {"slot 3, Swap12", 3, 0, 3}, {"slot 3, Swap23", 3, 1, 2}, {"slot 3, Swap13", 3, 2, 1},
        };
        for (const auto& r : rows)
            QTest::newRow(r.row) << r.from << r.move << r.to;
    }

    void ballFollowsItsCup()
    {
        QFETCH(int, from);
        QFETCH(int, move);
        QFETCH(int, to);

        GameFixture game;
        Form1->Shape4->SetLeft(BallLeft(from));
        kMoves[move].play(10);
        QCOMPARE(Form1->Shape4->Left(), BallLeft(to));
        // It is under its new slot before the cups start moving.
        QCOMPARE(game.frames.front().ballLeft, BallLeft(to));
        QVERIFY(!game.frames.front().ballVisible);
    }

    void roundStartShowsTheBallUnderTheMiddleCup()
    {
        GameFixture game;
        SignedUp(game, QStringLiteral("1000"));
        Form1->Button1->QtClick();

        QVERIFY(game.frames.size() >= 2);
        const TableFrame& shown = game.frames[0];
        const TableFrame& covered = game.frames[1];
        QCOMPARE(shown.message, QStringLiteral("Играем"));
        QCOMPARE(shown.ballLeft, BallLeft(2));
        QVERIFY(shown.ballVisible);
        QVERIFY(!shown.arrowsVisible);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(shown.cupTop[i], 150);
            QCOMPARE(shown.cupHeight[i], 100);
            QVERIFY(!shown.cupRound[i]);
            QCOMPARE(covered.cupTop[i], 200);
            QCOMPARE(covered.cupHeight[i], 75);
            QVERIFY(covered.cupRound[i]);
        }
        QCOMPARE(covered.clock - shown.clock, 1000LL);
        QVERIFY(!covered.ballVisible);

        // The arrows and the question come after the last exchange's frame, unpainted.
        QVERIFY(!game.frames.back().arrowsVisible);
        QCOMPARE(game.frames.back().message, QStringLiteral("Играем"));
        QVERIFY(Form1->SpeedButton1->Visible());
        QVERIFY(Form1->SpeedButton2->Visible());
        QVERIFY(Form1->SpeedButton3->Visible());
        QCOMPARE(Form1->Label2->Caption(), kChoose);
        QCOMPARE(Form1->Label12->Caption(), QStringLiteral("1"));
        // Nothing else can be pressed until the player has picked a cup.
        QVERIFY(!Form1->Button1->Enabled());
        QVERIFY(!Form1->Button2->Enabled());
        QVERIFY(!Form1->Button5->Enabled());
        QVERIFY(!Form1->Button6->Enabled());
        QVERIFY(!Form1->SpinEdit1->Enabled());
    }

    // The higher the stake, the more exchanges and the shorter the waits.
    void shuffleWaits_data()
    {
        QTest::addColumn<int>("stake");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<long long>("total");

        QTest::newRow("S=1") << 1 << 10 << 240 << 150 << 7800LL;
        QTest::newRow("S=2") << 2 << 10 << 120 << 75 << 3900LL;
        QTest::newRow("S=5") << 5 << 11 << 48 << 28 << 1672LL;
        QTest::newRow("S=10") << 10 << 12 << 24 << 13 << 888LL;
        QTest::newRow("S=25") << 25 << 15 << 9 << 4 << 384LL;
        QTest::newRow("S=50") << 50 << 20 << 4 << 1 << 200LL;
    }

    void shuffleWaits()
    {
        QFETCH(int, stake);
        QFETCH(int, moves);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(long long, total);

        GameFixture game;
        SignedUp(game, QStringLiteral("100000"));
        Form1->SpinEdit1->SetValue(stake);
        std::vector<int> drawnAtWait;
        game.onSleep = [&](int) { drawnAtWait.push_back(game.drawsTaken); };
        Form1->Button1->QtClick();
        game.onSleep = {};

        QCOMPARE(game.drawsTaken, moves);
        QCOMPARE(game.waits.size(), size_t(1 + 4 * moves));
        QCOMPARE(game.frames.size(), size_t(2 + 4 * moves));
        QCOMPARE(game.waits.front(), 1000);
        QCOMPARE(drawnAtWait.front(), 0);
        for (int move = 1; move <= moves; ++move) {
            const size_t firstWait = size_t(1 + 4 * (move - 1));
            for (size_t k = firstWait; k < firstWait + 4; ++k) {
                QCOMPARE(game.waits[k], game.waits[firstWait]);
                // The exchange is drawn before its first wait.
                QCOMPARE(drawnAtWait[k], move);
            }
        }
        QCOMPARE(game.waits[1], first);
        QCOMPARE(game.waits.back(), last);
        QCOMPARE(game.TotalWait() - 1000, total);
    }

    // Over many rounds with drawn exchanges and stakes the cups always come to
    // rest in the three slots, the table's references follow them, the ball
    // follows its cup, and the next round starts from where this one left them.
    void cupsKeepTheirPlacesAcrossRounds()
    {
        GameFixture game;
        SignedUp(game, QStringLiteral("100000"));
        std::mt19937 generator(1987);
        // Which cup should stand in each slot, worked out from the draws.
        std::array<TShape*, 3> expected = {Form1->Shape1, Form1->Shape2, Form1->Shape3};
        int rearranged = 0;
        int ballAway = 0;
        const int rounds = 40;
        for (int round = 1; round <= rounds; ++round) {
            const int stake = int(generator() % 50) + 1;
            Form1->SpinEdit1->SetValue(stake);
            std::vector<int> draws(size_t(stake / 5 + 10));
            for (int& draw : draws)
                draw = int(generator() % 3);
            game.draws.assign(draws.begin(), draws.end());
            int leftBefore[3];
            for (int k = 1; k <= 3; ++k)
                leftBefore[k - 1] = Cup(k)->Left();
            const int ballBefore = Form1->Shape4->Left();

            game.ClearRecord();
            Form1->Button1->QtClick();
            QCOMPARE(game.drawsTaken, int(draws.size()));
            QCOMPARE(Form1->Label12->Caption(), vcl::IntToStr(round));

            const TableFrame& first = game.frames.front();
            for (int k = 0; k < 3; ++k)
                QCOMPARE(first.cupLeft[k], leftBefore[k]);
            QCOMPARE(first.ballLeft, BallLeft(2));
            QCOMPARE(first.faceTop, 240); // the pot is back on the table
            QCOMPARE(first.backTop, 200);
            if (ballBefore != BallLeft(2))
                ++ballAway;

            int ball = 2;
            for (int draw : draws) {
                const Move& m = kMoves[draw];
                std::swap(expected[size_t(m.a - 1)], expected[size_t(m.b - 1)]);
                ball = ball == m.a ? m.b : ball == m.b ? m.a : ball;
            }
            for (int slot = 1; slot <= 3; ++slot) {
                QCOMPARE(CupIn(slot), expected[size_t(slot - 1)]);
                QCOMPARE(CupIn(slot)->Left(), SlotLeft(slot));
                QCOMPARE(CupIn(slot)->Top(), 200);
            }
            QCOMPARE(Form1->Shape4->Left(), BallLeft(ball));
            if (expected[0] != Form1->Shape1 || expected[1] != Form1->Shape2)
                ++rearranged;

            // The player finds the ball every other round, so both purses last.
            const int pick = round % 2 ? ball : ball % 3 + 1;
            void (TForm1::*const arrows[])() = {&TForm1::SpeedButton1Click, &TForm1::SpeedButton2Click,
                                                &TForm1::SpeedButton3Click};
            (Form1->*arrows[pick - 1])();
            QVERIFY(Form1->Button1->Enabled());
        }
        // The rounds did start with the cups rearranged and the ball elsewhere.
        QVERIFY(rearranged > 0);
        QVERIFY(ballAway > 0);
    }

    void stakeAgainstPurses_data()
    {
        QTest::addColumn<String>("cheat");
        QTest::addColumn<String>("player");
        QTest::addColumn<int>("stake");
        QTest::addColumn<bool>("refused");

        const struct {
            const char* row;
            String cheat, player;
            int stake;
            bool refused;
        } rows[] = {
            {"100 each, stake 200", "100", "100", 2, true},
            {"100 each, stake 100", "100", "100", 1, false},
            {"cheat short", "100", "5000", 2, true},
            {"player short", "5000", "100", 2, true},
            {"top stake, just enough", "5000", "5000", 50, false},
            {"top stake, a ruble short", "5000", "4999", 50, true},
            // The cheat's purse is counted first: the player's is never read.
            {"cheat short, player's purse unreadable", "50", "", 1, true},
        };
        for (const auto& r : rows)
            QTest::newRow(r.row) << r.cheat << r.player << r.stake << r.refused;
    }

    void stakeAgainstPurses()
    {
        QFETCH(String, cheat);
        QFETCH(String, player);
        QFETCH(int, stake);
        QFETCH(bool, refused);

        GameFixture game;
        SignedUp(game, QStringLiteral("1000"));
        Form1->Label9->SetCaption(cheat);
        Form1->Label11->SetCaption(player);
        Form1->SpinEdit1->SetValue(stake);
        try {
            Form1->Button1->QtClick();
        } catch (const vcl::EConvertError& error) {
            QFAIL(qPrintable("a purse was read as a number: " + error.Message()));
        }

        QCOMPARE(Form1->Label12->Caption(), refused ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(Form1->Label2->Caption(), refused ? kLowerStakes : kChoose);
        QCOMPARE(game.frames.empty(), refused);
        QCOMPARE(Form1->Button1->Enabled(), refused);
        QCOMPARE(Form1->SpinEdit1->Enabled(), refused);
        // Exit, About and Help stay off after a refusal too.
        QVERIFY(!Form1->Button2->Enabled());
        QVERIFY(!Form1->Button5->Enabled());
        QVERIFY(!Form1->Button6->Enabled());
        QCOMPARE(Form1->Label9->Caption(), cheat);
        QCOMPARE(Form1->Label11->Caption(), player);
        if (refused) {
            QVERIFY(game.waits.empty());
            QCOMPARE(game.drawsTaken, 0);
            QVERIFY(!Form1->SpeedButton2->Visible());
        }
    }

    // A click made during the shuffle where the middle arrow is about to appear
    // waits in the queue and picks the middle cup once the arrows are there.
    void clickDuringShuffleLandsOnTheArrow()
    {
        GameFixture game;
        SignedUp(game, QStringLiteral("1000"));
        game.draws.assign(10, 2); // ten long exchanges: the ball stays in the middle
        QWidget* surface = Form1->QtSurface();
        const QPointF centre(135 + 12, 280 + 12);
        auto post = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QCoreApplication::postEvent(surface, new QMouseEvent(type, centre, surface->mapToGlobal(centre),
                                                                 Qt::LeftButton, buttons, Qt::NoModifier));
        };
        game.onSleep = [&](int) {
            if (game.waits.size() == 2) { // the shuffle's first wait
                QVERIFY(!Form1->SpeedButton2->Visible());
                post(QEvent::MouseButtonPress, Qt::LeftButton);
                post(QEvent::MouseButtonRelease, Qt::NoButton);
            }
        };
        Form1->Button1->QtClick();
        game.onSleep = {};
        QCOMPARE(Form1->Label2->Caption(), kChoose);
        QCOMPARE(Form1->Label11->Caption(), QStringLiteral("1000"));

        QApplication::processEvents();
        QCOMPARE(Form1->Label2->Caption(), QStringLiteral("Продолжим"));
        QVERIFY(!Form1->SpeedButton1->Visible());
        QVERIFY(!Form1->SpeedButton2->Visible());
        QVERIFY(!Form1->SpeedButton3->Visible());
        // Only the middle cup is up: the player found the ball and took the pot.
        QCOMPARE(CupAt2->Top(), 150);
        QCOMPARE(CupAt2->Height(), 100);
        QCOMPARE(CupAt1->Top(), 200);
        QCOMPARE(CupAt3->Top(), 200);
        QCOMPARE(Form1->Label11->Caption(), QStringLiteral("1100"));
        QCOMPARE(Form1->Label9->Caption(), QStringLiteral("900"));
    }
};

QTEST_MAIN(Shuffle)
#include "shuffle_test.moc"
