// The floor: a bare Qt program, with neither the toolkit layer nor the game, that
// does the least work each of the game's figures needs. bench/run_bench.py runs
// it beside the game, round for round, and prints the game's figures divided by
// these: how close the game comes to what Qt allows on this machine now.
//
//   startup              one window of the table's outer size with one line of
//                        text; prints the steady clock (CLOCK_MONOTONIC, in ms)
//                        as main starts, once Qt is up, once the window is built
//                        and once its first frame is painted, as tyubelki_bench
//                        does for the game, then the peak resident size (kB)
//                        at that moment, and quits
//   frames [rounds [pause-ms]]
//                        two 75 x 75 red circles with a black outline, moved by
//                        the offsets of the cups' exchanges, 80 frames a round
//                        as at the highest stake (three circles stand in the
//                        three places; each exchange moves two of them); a frame
//                        is repaint() of the two circles' old and new rectangles,
//                        timed from the end of the wait before it (pause-ms
//                        long; 0: back to back) to its return, and from the
//                        start of its paint event to its return
//
// Figures are printed; nothing here passes or fails on a time.

#include "Measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

using namespace measure;

namespace {

// The table's outer size and place.
constexpr int kLeft = 65;
constexpr int kTop = 25;
constexpr int kWidth = 529;
constexpr int kHeight = 418;
constexpr int kCup = 75;

// The start-up window: its first paint is noted, and the program ends at the
// next turn of the event loop, once that frame has been flushed.
class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(8, 20, QStringLiteral("Тюбельки"));
        if (m_seen)
            return;
        m_seen = true;
        QTimer::singleShot(0, [] {
            Mark("first-frame-at");
            std::printf("peak-kb %ld\n", PeakResidentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool m_seen = false;
};

int Startup(int& argc, char** argv)
{
    Mark("main-at");
    QApplication application(argc, argv);
    Mark("initialized-at");
    TextWindow window;
    window.move(kLeft, kTop);
    window.resize(kWidth, kHeight);
    Mark("forms-at");
    window.show();
    return QApplication::exec();
}

// An exchange's four frames: the left circle's and the right circle's offsets
// from their places at rest, as the cups of the game move.
struct Step {
    QPoint a;
    QPoint b;
};
using Move = std::array<Step, 4>;
constexpr int kRestTop = 200;

Move Exchange(int span)
{
    if (span == 100)
        return {{{{33, 40}, {-33, -40}}, {{50, 40}, {-50, -40}}, {{67, 40}, {-67, -40}}, {{100, 0}, {-100, 0}}}};
    return {{{{33, 40}, {-33, -40}}, {{100, -75}, {-100, 75}}, {{167, 40}, {-167, -40}}, {{200, 0}, {-200, 0}}}};
}

class CupsWindow : public QWidget {
public:
    std::array<QRect, 3> cups {QRect(10, kRestTop, kCup, kCup), QRect(110, kRestTop, kCup, kCup),
                               QRect(210, kRestTop, kCup, kCup)};
    Clock::time_point paintStarted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        paintStarted = Clock::now();
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().window());
        painter.setBrush(Qt::red);
        painter.setPen(QPen(Qt::black, 0));
        for (const QRect& cup : cups)
            if (event->region().intersects(cup))
                painter.drawEllipse(cup.adjusted(0, 0, -1, -1));
    }
};

int Frames(int rounds, int pause)
{
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); // as the game: waits end on time
#endif
    CupsWindow window;
    window.setAttribute(Qt::WA_OpaquePaintEvent); // its paint event fills all it paints, as the game's does
    window.move(kLeft, kTop);
    window.resize(kWidth, kHeight);
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    // The exchanges of places 1-2, 2-3 and 1-3 in turn: twenty a round.
    constexpr int kPlaces[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    std::array<int, 3> at {0, 1, 2}; // the circle standing in each place
    std::vector<double> frames;
    std::vector<double> painting;
    for (int exchange = 0; exchange < 20 * rounds; ++exchange) {
        const int a = kPlaces[exchange % 3][0];
        const int b = kPlaces[exchange % 3][1];
        QRect& left = window.cups[at[a]];
        QRect& right = window.cups[at[b]];
        const int from = left.left();
        const int to = right.left();
        for (const Step& step : Exchange(to - from)) {
            if (pause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            const Clock::time_point waitEnded = Clock::now();
            QRegion dirty = QRegion(left) + QRegion(right);
            left.moveTo(from + step.a.x(), kRestTop + step.a.y());
            right.moveTo(to + step.b.x(), kRestTop + step.b.y());
            window.repaint(dirty + QRegion(left) + QRegion(right));
            const Clock::time_point now = Clock::now();
            frames.push_back(Ms(now - waitEnded));
            painting.push_back(Ms(now - window.paintStarted));
        }
        std::swap(at[a], at[b]);
    }
    std::printf("frame cups pause %d median %.4f ms  p90 %.4f ms  painting %.4f ms  (%zu frames)\n", pause,
                Median(frames), Percentile(frames, 0.9), Median(painting), frames.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s startup | frames [rounds [pause-ms]]\n", argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    if (std::strcmp(mode, "startup") == 0)
        return Startup(argc, argv);
    if (std::strcmp(mode, "frames") == 0) {
        // Frames go to the X server through the socket, as the game sends them:
        // after a wait that is the faster way here (see vcl/Forms.cpp).
        if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
            qputenv("QT_XCB_NO_MITSHM", "1");
        QApplication application(argc, argv);
        const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
        return Frames(rounds, argc > 3 ? std::max(0, std::atoi(argv[3])) : 0);
    }
    std::fprintf(stderr, "unknown mode %s\n", mode);
    return 2;
}
