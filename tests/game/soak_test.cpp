// A long run of random play on the virtual clock: whatever the stakes and the
// picks, no money appears or vanishes, no purse goes below nothing, and the
// cups always come back to their slots in order. A ruined player signs up
// afresh at a new table.
//
// Every round paints its 250 or so frames, so the full soak of 10 000 rounds
// takes about a minute, and several under the sanitizers. The suite plays 1 000
// rounds (100 in a sanitizer build) to stay within seconds; TYUBELKI_SOAK_ROUNDS
// sets the count. The full soak, from the top of the source tree:
//   TYUBELKI_SOAK_ROUNDS=10000 ctest --test-dir build -R soak --output-on-failure

#include "GameFixture.h"

#include <QtTest>

#include <optional>
#include <random>

using namespace vcl;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultRounds = 100;
#else
constexpr int kDefaultRounds = 1000;
#endif

int Rounds()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("TYUBELKI_SOAK_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : kDefaultRounds;
}

// What is wrong with the money in a frame, if anything.
QString MoneyFault(const TableFrame& f, int start)
{
    const int cheat = StrToInt(f.cheatPurse);
    const int player = StrToInt(f.playerPurse);
    if (cheat < 0 || player < 0)
        return QString("a purse below nothing: %1/%2").arg(cheat).arg(player);
    if (cheat + player != 2 * start)
        return QString("the purses %1/%2 do not add up to twice %3").arg(cheat).arg(player).arg(start);
    return {};
}

// What is wrong with the cups' places, if anything: each slot holds its cup
// at its own Left, and the ball lies under one of them.
QString TableFault()
{
    const TShape* standing[] = {CupAt1, CupAt2, CupAt3};
    const int lefts[] = {10, 110, 210};
    const TShape* cups[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3};
    for (int i = 0; i < 3; ++i) {
        if (standing[i]->Left() != lefts[i])
            return QString("the cup of slot %1 stands at %2").arg(i + 1).arg(standing[i]->Left());
        if (std::count(std::begin(standing), std::end(standing), cups[i]) != 1)
            return QString("Shape%1 is not in exactly one slot").arg(i + 1);
    }
    const int ball = Form1->Shape4->Left();
    if (ball != 36 && ball != 136 && ball != 236)
        return QString("the ball lies at %1, under no slot").arg(ball);
    return {};
}

} // namespace

class Soak : public QObject {
    Q_OBJECT

private slots:
    void moneyAndCupsHoldOverManyRounds();
};

void Soak::moneyAndCupsHoldOverManyRounds()
{
    const int rounds = Rounds();
    std::mt19937 rng(20260214);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };

    std::optional<GameFixture> g;
    int start = 0;
    int games = 0;
    int refusals = 0;
    for (int round = 1; round <= rounds; ++round) {
        const QString at = QString("round %1: ").arg(round);
        if (!g) {
            g.emplace();
            start = uniform(100, 20000);
            g->SignUp("Игрок", IntToStr(start));
            ++games;
        }

        // The cheat refuses a stake either purse cannot cover; the player lowers it.
        int stake = uniform(1, 50);
        for (;;) {
            Form1->SpinEdit1->SetValue(stake);
            g->draws.clear();
            for (int i = 0; i < 20; ++i)
                g->draws.push_back(uniform(0, 2));
            g->ClearRecord();
            Form1->Button1->QtClick();
            if (Form1->SpeedButton1->Visible())
                break;
            QVERIFY2(Form1->Label2->Caption() == "Снизьте, пожалуйста, ставки", qPrintable(at + "no arrows, no refusal"));
            QVERIFY2(stake > 1, qPrintable(at + "a stake of one hundred refused"));
            stake = uniform(1, stake - 1);
            ++refusals;
        }
        QString fault = TableFault();
        QVERIFY2(fault.isEmpty(), qPrintable(at + "after the shuffle, " + fault));

        const TSpeedButton* arrows[] = {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3};
        QTest::mouseClick(Form1->QtSurface(), Qt::LeftButton, {}, arrows[uniform(0, 2)]->QtBounds().center());
        for (const TableFrame& frame : g->frames) {
            fault = MoneyFault(frame, start);
            QVERIFY2(fault.isEmpty(), qPrintable(at + fault));
        }
        fault = TableFault();
        QVERIFY2(fault.isEmpty(), qPrintable(at + "after the pick, " + fault));

        const bool ruined = StrToInt(Form1->Label9->Caption()) < 100 || StrToInt(Form1->Label11->Caption()) < 100;
        QVERIFY2(Form3->Visible() == ruined, qPrintable(at + "the game-over window and the purses disagree"));
        QVERIFY2(Form1->Visible() != ruined, qPrintable(at + "the table and the purses disagree"));
        if (ruined)
            g.reset();
    }
    qInfo("%d rounds in %d games, %d stakes lowered", rounds, games, refusals);
}

QTEST_MAIN(Soak)
#include "soak_test.moc"
