// Benchmarks of the game's windows. Run them all, with the machine noted, by
//
//     make bench
//
// which builds this program and has bench/run_bench.py run it offscreen and in
// an Xvfb of its own, and measure the real game there. This program runs the
// real forms, started as app/main.cpp starts them, in one of four modes:
//
//   frames [rounds [pause-ms]]
//                         the cost of one frame's Refresh, timed from the end of
//                         the wait before it to the end of its paint: two cups
//                         exchanging places, and the player's hand taking the pot;
//                         each wait lasts pause-ms (0: frames back to back); and
//                         the part of it from the start of the table's painting
//   sequences [runs]      the wall time of the shuffle at stakes 1, 10, 25 and 50
//                         and of the player's hand taking the pot, with the game's
//                         own waits, against the sum of the waits; the floor
//                         plays the same frames and waits (tyubelki_floor.cpp)
//   waits [rounds]        how late the game's waits end: the shuffle at stake 10
//                         played rounds times with its real waits (13 to 24 ms
//                         each, the desktop served every millisecond meanwhile), each
//                         wait timed from its call to its return; the second
//                         with the ball shown and the player's hand are not
//                         waited. Prints the median, the 99th percentile and
//                         the worst; a client of assistive technology may read
//                         the table meanwhile
//   startup               prints the steady clock (CLOCK_MONOTONIC, in ms) as main
//                         starts, once the toolkit is up, after the icon and after
//                         each window is built, and once the main window's first
//                         frame is painted, then the peak resident size (kB) at
//                         that moment, and quits; the caller subtracts the moment
//                         it started the process
//
// The floor the figures are divided by is tyubelki_floor.cpp, a bare Qt program.
//
// Figures are printed; nothing here passes or fails on a time.

#include "Application.h"
#include "Measure.h"
#include "System.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace vcl;
using namespace measure;

namespace {

// The windows, as app/main.cpp creates them.
void CreateForms()
{
    Application->SetIcon(":/pictures/tyubelki.ico");
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
}

// Shows the table and lets the window system map and paint it.
void ShowTable()
{
    Form1->Show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The cheat matches the largest amount, so that no round ends the game.
void SignUp()
{
    SetSleepHook([](int) {});
    Form1->Edit1->SetText("Вася");
    Form1->Button3->QtClick();
    Form1->Edit1->SetText(QString::number(MaxAmount));
    Form1->Button4->QtClick();
    SetSleepHook({});
    QApplication::processEvents();
}

int BallSlot() { return (Form1->Shape4->Left() - BallLeft(1)) / 100 + 1; }

// The player points at the cup over the ball: the hand comes up for the pot.
void PickWinningCup()
{
    switch (BallSlot()) {
    case 1: Form1->SpeedButton1Click(); break;
    case 2: Form1->SpeedButton2Click(); break;
    default: Form1->SpeedButton3Click(); break;
    }
}

// Each frame: from the moment its wait ends to the moment its Refresh returns.
// The wait itself lasts pause milliseconds: none gives frames back to back, with
// caches warm; a few let the X server and the processor go idle, as the game's do.
struct FrameTimer {
    explicit FrameTimer(int pause)
        : pauseMs(pause)
    {
    }

    int pauseMs;
    std::vector<double> frames;
    std::vector<double> painting; // from the table's paint event to the end of the frame
    Clock::time_point waitEnded;
    Clock::time_point paintStarted;
    bool timing = false;
    bool painted = false;

    void Install()
    {
        SetSleepHook([this](int) {
            if (pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            waitEnded = Clock::now();
            timing = true;
            painted = false;
        });
        TForm::QtSetRefreshHook([this](TForm* form) {
            if (form != Form1 || !timing)
                return;
            const Clock::time_point now = Clock::now();
            frames.push_back(Ms(now - waitEnded));
            if (painted)
                painting.push_back(Ms(now - paintStarted));
            timing = false;
        });
    }

    void PaintStarts()
    {
        if (timing && !painted) {
            paintStarted = Clock::now();
            painted = true;
        }
    }
};

// Tells the frame timers when the table's surface starts painting: what comes
// before is the layer's and Qt's bookkeeping, what follows the painting and
// the sending of the frame to the screen.
class PaintWatch : public QObject {
public:
    PaintWatch(FrameTimer& a, FrameTimer& b)
        : m_a(a)
        , m_b(b)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_a.PaintStarts();
            m_b.PaintStarts();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FrameTimer& m_a;
    FrameTimer& m_b;
};

void PrintFrames(const char* what, int pause, const FrameTimer& timer)
{
    std::printf("frame %s pause %d median %.4f ms  p90 %.4f ms  painting %.4f ms  (%zu frames)\n", what, pause,
                Median(timer.frames), Percentile(timer.frames, 0.9), Median(timer.painting), timer.frames.size());
}

int Frames(int rounds, int pause)
{
    ShowTable();
    SignUp();
    FrameTimer shuffle(pause);
    FrameTimer hand(pause);
    PaintWatch watch(shuffle, hand);
    Form1->QtSurface()->installEventFilter(&watch);
    for (int round = 0; round < rounds; ++round) {
        Form1->SpinEdit1->SetValue(50);
        shuffle.Install();
        Form1->Button1Click();
        hand.Install();
        PickWinningCup();
    }
    SetSleepHook({});
    TForm::QtSetRefreshHook({});
    PrintFrames("cups", pause, shuffle);
    PrintFrames("hand", pause, hand);
    return 0;
}

// The waits of the shuffle at each stake, in milliseconds, as the game plays it:
// stake / 5 + 10 exchanges of four frames, the k-th waiting (250 - 10 k) / stake.
struct Stake {
    int stake;
    int waits;
};
constexpr Stake kStakes[] = {{1, 7800}, {10, 888}, {25, 384}, {50, 200}};
constexpr int kHandWaits = 8100; // 162 frames of 50 ms, up and down

void PrintSequence(const char* what, int waits, const std::vector<double>& walls)
{
    const double wall = Median(walls);
    std::printf("sequence %-10s waits %5d ms  wall %9.2f ms  ratio %.4f  (+%.2f%%, %zu runs)\n", what, waits,
                wall, wall / waits, (wall / waits - 1) * 100, walls.size());
}

// Each run plays the shuffle at every stake, then the player's hand after the first
// one; the floor (tyubelki_floor sequences) plays the same frames and waits.
int Sequences(int runs)
{
    ShowTable();
    SignUp();
    // The draws are pinned to the floor's turn of exchanges: places 1-2, 2-3, 1-3.
    int draw = 0;
    SetRandomHook([&draw](int n) { return draw++ % n; });
    // The shuffle runs from the frame that covers the ball to its last frame, on
    // the game's own waits. The second before it, with the ball shown, is not
    // timed and not waited; nor are the hands of the rounds whose hand is not timed.
    const auto noWait = [](int) {};
    std::vector<Clock::time_point> refreshes;
    TForm::QtSetRefreshHook([&](TForm* form) {
        if (form != Form1)
            return;
        refreshes.push_back(Clock::now());
        if (refreshes.size() == 2)
            SetSleepHook({});
    });
    std::vector<std::vector<double>> shuffles(std::size(kStakes));
    std::vector<double> hand;
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < std::size(kStakes); ++i) {
            Form1->SpinEdit1->SetValue(kStakes[i].stake);
            draw = 0;
            refreshes.clear();
            SetSleepHook(noWait);
            Form1->Button1Click();
            shuffles[i].push_back(Ms(refreshes.back() - refreshes.at(1)));
            if (i == 0) {
                SetSleepHook({});
                const Clock::time_point picked = Clock::now();
                PickWinningCup();
                hand.push_back(Ms(Clock::now() - picked));
            } else {
                SetSleepHook(noWait);
                PickWinningCup();
            }
        }
    }
    SetSleepHook({});
    SetRandomHook({});
    TForm::QtSetRefreshHook({});
    for (size_t i = 0; i < std::size(kStakes); ++i) {
        char what[16];
        std::snprintf(what, sizeof what, "shuffle S=%d", kStakes[i].stake);
        PrintSequence(what, kStakes[i].waits, shuffles[i]);
    }
    PrintSequence("hand", kHandWaits, hand);
    return 0;
}

// The game's waits, played for real and timed: the hook steps aside for the
// layer's own wait and comes back once it has returned.
std::vector<double> lateness;

void TimedWait(int ms)
{
    if (ms > 100)
        return; // the ball shown before the shuffle: not one of its frames
    SetSleepHook({});
    const Clock::time_point called = Clock::now();
    Sleep(ms);
    lateness.push_back(Ms(Clock::now() - called) - ms);
    SetSleepHook(TimedWait);
}

int Waits(int rounds)
{
    ShowTable();
    SignUp();
    // Its waits are long enough for the desktop to be served in each.
    Form1->SpinEdit1->SetValue(10);
    for (int round = 0; round < rounds; ++round) {
        SetSleepHook(TimedWait);
        Form1->Button1Click();
        SetSleepHook([](int) {});
        PickWinningCup();
        // Between rounds the event loop turns, as it does for a player.
        QApplication::processEvents();
    }
    SetSleepHook({});
    std::printf("waits late median %.4f ms  p99 %.4f ms  worst %.4f ms  (%zu waits)\n", Median(lateness),
                Percentile(lateness, 0.99), *std::max_element(lateness.begin(), lateness.end()), lateness.size());
    return 0;
}

// Notes the first paint of a window and ends the program at the next turn of
// the event loop, once that frame has been flushed to the screen.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                Mark("first-frame-at");
                std::printf("peak-kb %ld\n", PeakResidentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// The start-up's steps one by one, for the breakdown: the icon, then each window.
int Startup(int& argc, char** argv)
{
    Mark("main-at");
    Application->Initialize(argc, argv);
    Mark("initialized-at");
    Application->SetIcon(":/pictures/tyubelki.ico");
    Mark("icon-at");
    Application->CreateForm(Form1);
    Mark("form1-at");
    Application->CreateForm(Form2);
    Mark("form2-at");
    Application->CreateForm(Form3);
    Mark("form3-at");
    Application->CreateForm(Form4);
    Mark("form4-at");
    Application->CreateForm(Form5);
    Mark("forms-at");
    FirstPaint watcher;
    Form1->QtSurface()->installEventFilter(&watcher);
    return Application->Run();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s frames [rounds [pause-ms]] | sequences [runs] | waits [rounds] | startup\n",
                     argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 0;
    if (std::strcmp(mode, "startup") == 0)
        return Startup(argc, argv);
    Application->Initialize(argc, argv);
    CreateForms();
    if (std::strcmp(mode, "frames") == 0)
        return Frames(count ? count : 10, argc > 3 ? std::max(0, std::atoi(argv[3])) : 0);
    if (std::strcmp(mode, "sequences") == 0)
        return Sequences(count ? count : 3);
    if (std::strcmp(mode, "waits") == 0)
        return Waits(count ? count : 15);
    std::fprintf(stderr, "unknown mode %s\n", mode);
    return 2;
}
