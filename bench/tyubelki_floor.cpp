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
//   sequences [runs]     the game's sequences with their frames and their waits:
//                        the shuffle at stakes 1, 10, 25 and 50 (stake / 5 + 10
//                        exchanges of four frames, the k-th waiting
//                        (250 - 10 k) / stake ms, the places exchanged 1-2, 2-3,
//                        1-3 in turn, as tyubelki_bench pins the game's draws),
//                        timed from the end of the frame that covers the ball to
//                        the end of the last frame; and the player's hand coming
//                        up for the pot and taking it down, 162 frames each
//                        followed by a 50 ms wait, painted with the game's
//                        pictures, the curtain over the hand, the text and the
//                        button that stand in its way; prints the median wall
//                        time of each beside the sum of its waits
//   waits [rounds]       the shuffle at stake 10, rounds times, each of its
//                        plain sleeps timed from its call to its return, as
//                        tyubelki_bench times the game's; prints how late they
//                        end: the median, the 99th percentile and the worst
//
// Figures are printed; nothing here passes or fails on a time.

#include "Measure.h"
#include "OperatingSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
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
constexpr int kRestLeft[3] = {10, 110, 210};
// The exchanges of places 1-2, 2-3 and 1-3, played in turn.
constexpr int kPlaces[3][2] = {{0, 1}, {1, 2}, {0, 2}};

Move Exchange(int span)
{
    if (span == 100)
        return {{{{33, 40}, {-33, -40}}, {{50, 40}, {-50, -40}}, {{67, 40}, {-67, -40}}, {{100, 0}, {-100, 0}}}};
    return {{{{33, 40}, {-33, -40}}, {{100, -75}, {-100, 75}}, {{167, 40}, {-167, -40}}, {{200, 0}, {-200, 0}}}};
}

// The game's pictures, made as the game makes them: white is see-through in the hand.
QPixmap Picture(const char* path, bool transparent)
{
    QPixmap pixmap = QPixmap::fromImage(QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32));
    if (pixmap.isNull()) {
        std::fprintf(stderr, "picture %s missing\n", path);
        std::exit(1);
    }
    if (transparent)
        pixmap.setMask(pixmap.createMaskFromColor(Qt::white, Qt::MaskInColor));
    return pixmap;
}

// The table: three circles for the cups and, for the hand's trip, the game's
// pictures in the game's places with what stands in the hand's way: the curtain
// that hides the hand below the table, a line of text and the start button.
class TableWindow : public QWidget {
public:
    explicit TableWindow(bool withPot)
    {
        setAttribute(Qt::WA_OpaquePaintEvent); // its paint event fills all it paints, as the game's does
        move(kLeft, kTop);
        resize(kWidth, kHeight);
        if (!withPot)
            return;
        m_face = Picture(":/pictures/banknote_face.jpg", false);
        m_back = Picture(":/pictures/banknote_back.jpg", false);
        m_hand = Picture(":/pictures/hand_up.bmp", true);
        face = QRect(QPoint(304, 240), m_face.size());
        back = QRect(QPoint(304, 200), m_back.size());
        hand = QRect(QPoint(312, 280), m_hand.size());
        auto* start = new QPushButton(QStringLiteral("Начать игру"), this);
        start->setGeometry(310, 304, 75, 25);
        start->setEnabled(false); // as during the game's sequences
    }

    std::array<QRect, 3> cups {QRect(kRestLeft[0], kRestTop, kCup, kCup), QRect(kRestLeft[1], kRestTop, kCup, kCup),
                               QRect(kRestLeft[2], kRestTop, kCup, kCup)};
    QRect face;
    QRect back;
    QRect hand;
    Clock::time_point paintStarted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        paintStarted = Clock::now();
        QPainter painter(this);
        const QRegion& region = event->region();
        painter.fillRect(event->rect(), palette().window());
        painter.setBrush(Qt::red);
        painter.setPen(QPen(Qt::black, 0));
        for (const QRect& cup : cups)
            if (region.intersects(cup))
                painter.drawEllipse(cup.adjusted(0, 0, -1, -1));
        if (m_hand.isNull())
            return;
        if (region.intersects(face))
            painter.drawPixmap(face.topLeft(), m_face);
        if (region.intersects(back))
            painter.drawPixmap(back.topLeft(), m_back);
        if (region.intersects(hand))
            painter.drawPixmap(hand.topLeft(), m_hand);
        if (region.intersects(kCurtain))
            painter.fillRect(kCurtain, palette().button());
        if (region.intersects(kPurseLine)) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(kPurseLine, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Ваши деньги(руб)"));
        }
    }

private:
    static constexpr QRect kCurtain {296, 280, 113, 89};
    static constexpr QRect kPurseLine {312, 344, 96, 16};
    QPixmap m_face;
    QPixmap m_back;
    QPixmap m_hand;
};

// Shows the window and lets the window system map and paint it.
void ShowTable(TableWindow& window)
{
    vcl::QtTuneTiming(); // as the game: waits end on time
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Plays one exchange of places a and b on the circles standing there: four
// frames, each after wait(); framed(the moment the wait ended) follows each frame.
template <typename Wait, typename Framed>
void PlayExchange(TableWindow& window, std::array<int, 3>& at, int a, int b, Wait wait, Framed framed)
{
    QRect& left = window.cups[at[a]];
    QRect& right = window.cups[at[b]];
    const int from = left.left();
    const int to = right.left();
    for (const Step& step : Exchange(to - from)) {
        wait();
        const Clock::time_point waitEnded = Clock::now();
        QRegion dirty = QRegion(left) + QRegion(right);
        left.moveTo(from + step.a.x(), kRestTop + step.a.y());
        right.moveTo(to + step.b.x(), kRestTop + step.b.y());
        window.repaint(dirty + QRegion(left) + QRegion(right));
        framed(waitEnded);
    }
    std::swap(at[a], at[b]);
}

int Frames(int rounds, int pause)
{
    TableWindow window(false);
    ShowTable(window);
    std::array<int, 3> at {0, 1, 2}; // the circle standing in each place
    std::vector<double> frames;
    std::vector<double> painting;
    const auto wait = [pause] {
        if (pause > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    };
    const auto framed = [&](Clock::time_point waitEnded) {
        const Clock::time_point now = Clock::now();
        frames.push_back(Ms(now - waitEnded));
        painting.push_back(Ms(now - window.paintStarted));
    };
    // Twenty exchanges a round.
    for (int exchange = 0; exchange < 20 * rounds; ++exchange)
        PlayExchange(window, at, kPlaces[exchange % 3][0], kPlaces[exchange % 3][1], wait, framed);
    std::printf("frame cups pause %d median %.4f ms  p90 %.4f ms  painting %.4f ms  (%zu frames)\n", pause,
                Median(frames), Percentile(frames, 0.9), Median(painting), frames.size());
    return 0;
}

std::vector<double> lateness;

void Wait(int ms)
{
    const Clock::time_point called = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    lateness.push_back(Ms(Clock::now() - called) - ms);
}

// The shuffle at a stake: returns its wall time and adds up its waits.
double Shuffle(TableWindow& window, int stake, int& waits)
{
    for (int cup = 0; cup < 3; ++cup)
        window.cups[cup].moveTo(kRestLeft[cup], kRestTop);
    // The frame that covers the ball starts the clock, as in the game.
    window.repaint(QRect(0, 125, 300, 225));
    const Clock::time_point start = Clock::now();
    std::array<int, 3> at {0, 1, 2};
    waits = 0;
    const int moves = stake / 5 + 10;
    for (int move = 1; move <= moves; ++move) {
        const int delay = (250 - 10 * move) / stake;
        waits += 4 * delay;
        const int* places = kPlaces[(move - 1) % 3];
        PlayExchange(window, at, places[0], places[1], [delay] { Wait(delay); }, [](Clock::time_point) {});
    }
    return Ms(Clock::now() - start);
}

// The player's hand comes up for the pot and takes it down: each frame is followed by its wait.
// (The game's first frame also paints the round's message and the lifted cup: a fraction of a
// millisecond in eight seconds.)
double Hand(TableWindow& window, int& waits)
{
    window.face.moveTop(240);
    window.back.moveTop(200);
    window.hand.moveTop(280);
    const Clock::time_point start = Clock::now();
    waits = 0;
    const auto frame = [&](int top, bool withPot) {
        QRegion dirty = QRegion(window.hand);
        window.hand.moveTop(top);
        dirty += window.hand;
        if (withPot) {
            dirty += QRegion(window.face) + QRegion(window.back);
            window.face.moveTop(top + 40);
            window.back.moveTop(top);
            dirty += QRegion(window.face) + QRegion(window.back);
        }
        window.repaint(dirty);
        Wait(50);
        waits += 50;
    };
    for (int top = 280; top >= 200; --top)
        frame(top, false);
    for (int top = 200; top <= 280; ++top)
        frame(top, true);
    return Ms(Clock::now() - start);
}

void PrintSequence(const char* what, int waits, const std::vector<double>& walls)
{
    const double wall = Median(walls);
    std::printf("sequence %-10s waits %5d ms  wall %9.2f ms  ratio %.4f  (+%.2f%%, %zu runs)\n", what, waits,
                wall, wall / waits, (wall / waits - 1) * 100, walls.size());
}

int Sequences(int runs)
{
    TableWindow window(true);
    ShowTable(window);
    constexpr int kStakes[] = {1, 10, 25, 50};
    std::array<std::vector<double>, std::size(kStakes)> shuffles;
    std::array<int, std::size(kStakes)> shuffleWaits {};
    std::vector<double> hands;
    int handWaits = 0;
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < std::size(kStakes); ++i)
            shuffles[i].push_back(Shuffle(window, kStakes[i], shuffleWaits[i]));
        hands.push_back(Hand(window, handWaits));
    }
    for (size_t i = 0; i < std::size(kStakes); ++i) {
        char what[16];
        std::snprintf(what, sizeof what, "shuffle S=%d", kStakes[i]);
        PrintSequence(what, shuffleWaits[i], shuffles[i]);
    }
    PrintSequence("hand", handWaits, hands);
    return 0;
}

int Waits(int rounds)
{
    TableWindow window(true);
    ShowTable(window);
    int waits = 0;
    lateness.clear();
    for (int round = 0; round < rounds; ++round)
        Shuffle(window, 10, waits);
    std::printf("waits late median %.4f ms  p99 %.4f ms  worst %.4f ms  (%zu waits)\n", Median(lateness),
                Percentile(lateness, 0.99), *std::max_element(lateness.begin(), lateness.end()), lateness.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s startup | frames [rounds [pause-ms]] | sequences [runs] | waits [rounds]\n", argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    if (std::strcmp(mode, "startup") == 0)
        return Startup(argc, argv);
    const bool frames = std::strcmp(mode, "frames") == 0;
    const bool waits = std::strcmp(mode, "waits") == 0;
    if (!frames && !waits && std::strcmp(mode, "sequences") != 0) {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    // Frames go to the X server through the socket, as the game sends them:
    // after a wait that is the faster way here (see vcl/Forms.cpp).
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    if (frames) {
        const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
        return Frames(rounds, argc > 3 ? std::max(0, std::atoi(argv[3])) : 0);
    }
    if (waits)
        return Waits(argc > 2 ? std::max(1, std::atoi(argv[2])) : 15);
    return Sequences(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
}
