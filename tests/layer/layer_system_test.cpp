// The run-time seams: every wait, draw and beep of the game goes through the
// hooks, and without them the real thing happens: draws cover 0 .. n-1 and
// nothing else, and a wait handles no input; the alarm ends a wait, and the program.

#include "System.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <array>
#include <chrono>
#include <limits>
#include <thread>

using namespace vcl;

namespace {
// Set in the environment of the test program started again for the alarm's case.
constexpr char kAlarmVariable[] = "TYUBELKI_TEST_ALARM_AFTER_MS";
} // namespace

class LayerSystem : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetSleepHook({});
        SetRandomHook({});
        SetBeepHook({});
        SetWaitService({});
    }

    void hooksTakeEveryCall()
    {
        std::vector<int> waits;
        std::vector<int> asked;
        int beeps = 0;
        SetSleepHook([&](int ms) { waits.push_back(ms); });
        SetRandomHook([&](int n) {
            asked.push_back(n);
            return n - 1;
        });
        SetBeepHook([&] { ++beeps; });
        Sleep(60000); // a real minute would stop the suite
        Sleep(2);
        QCOMPARE(Random(3), 2);
        QCOMPARE(Random(100), 99);
        Beep();
        Beep();
        QCOMPARE(waits, (std::vector<int>{60000, 2}));
        QCOMPARE(asked, (std::vector<int>{3, 100}));
        QCOMPARE(beeps, 2);
    }

    void emptyHookRestoresTheRealDraw()
    {
        SetRandomHook([](int) { return 7; });
        QCOMPARE(Random(3), 7);
        SetRandomHook({});
        for (int i = 0; i < 50; ++i)
            QVERIFY(Random(3) < 3);
    }

    // The cheat's choice of cup: each of the three occurs, nothing else does,
    // and none is starved (each expected 2000 times; a fair draw stays far
    // inside the bound).
    void randomCoversEverySlotAndNothingElse_data()
    {
        QTest::addColumn<bool>("randomized");
        QTest::newRow("fixed seed") << false;
        QTest::newRow("seeded from the clock") << true;
    }
    void randomCoversEverySlotAndNothingElse()
    {
        QFETCH(bool, randomized);
        if (randomized)
            Randomize();
        std::array<int, 3> seen{};
        for (int i = 0; i < 6000; ++i) {
            const int draw = Random(3);
            QVERIFY2(draw >= 0 && draw < 3, qPrintable(QString::number(draw)));
            ++seen[static_cast<size_t>(draw)];
        }
        for (int count : seen)
            QVERIFY2(count > 1500 && count < 2500, qPrintable(QString::number(count)));
        QCOMPARE(Random(1), 0);
    }

    // A click queued during a sequence's wait is not handled in the middle of it.
    void realSleepHandlesNoEvents()
    {
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        Sleep(30);
        QVERIFY(!handled);
        QTRY_VERIFY(handled);
    }

    // A wait lets the desktop's service run while there is time for it, and
    // starts none that has lately taken longer than what remains of the wait:
    // a service that takes 5 ms runs in a 100 ms wait, not in a 6 ms one, whose
    // first chance to run comes with 2 ms left.
    void aWaitStartsNoServiceItHasNoTimeFor()
    {
        int calls = 0;
        SetWaitService([&calls] {
            ++calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        Sleep(100);
        const int inTheLongWait = calls;
        Sleep(6);
        QVERIFY(inTheLongWait > 0);
        QCOMPARE(calls, inTheLongWait);
    }

    // When the desktop goes away, the layer raises the waits' alarm from another
    // thread: the wait running then, or the next one, ends the program with the
    // line and the status. Played in a process of its own: this test program
    // started again, which PlayAlarmedWait below turns into the waiting program.
    void alarmEndsTheWait_data()
    {
        QTest::addColumn<int>("raisedAfterMs");
        QTest::newRow("raised before the wait") << -1;
        QTest::newRow("raised during the wait") << 50;
    }

    void alarmEndsTheWait()
    {
        QFETCH(int, raisedAfterMs);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kAlarmVariable, QString::number(raisedAfterMs));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the wait went on after the alarm");
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 3);
        // Windows' C runtime writes the line's end as CR LF.
        QCOMPARE(child.readAllStandardError().replace("\r\n", "\n"), QByteArray("the display has gone\n"));
    }
};

// The program whose wait the alarm ends: raised before the wait (a negative
// delay) or that many milliseconds into it, from another thread.
int PlayAlarmedWait(int raisedAfterMs)
{
    if (raisedAfterMs < 0)
        QtEndProcessInWait("the display has gone", 3);
    std::thread raiser([raisedAfterMs] {
        if (raisedAfterMs < 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(raisedAfterMs));
        QtEndProcessInWait("the display has gone", 3);
    });
    raiser.detach();
    // Weeks: a wait that noticed the alarm only at its deadline would outlive the test.
    Sleep(std::numeric_limits<int>::max());
    return 0;
}

int main(int argc, char** argv)
{
    // The waiting program needs no Qt: the alarm and the wait are the layer's own.
    bool alarmed = false;
    const int raisedAfterMs = qEnvironmentVariableIntValue(kAlarmVariable, &alarmed);
    if (alarmed)
        return PlayAlarmedWait(raisedAfterMs);
    QApplication application(argc, argv);
    LayerSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "layer_system_test.moc"
