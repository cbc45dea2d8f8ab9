#include "System.h"

#include <QApplication>

#include <chrono>
#include <random>
#include <thread>

namespace vcl {

namespace {

std::mt19937& Generator()
{
    // Seeded by Randomize; until then a fixed seed keeps runs reproducible.
    static std::mt19937 generator{0x7475};
    return generator;
}

std::function<void(int)> sleepHook;
std::function<int(int)> randomHook;
std::function<void()> beepHook;

} // namespace

void Randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Generator().seed(static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

int Random(int n)
{
    if (randomHook)
        return randomHook(n);
    // The distribution, not a modulo, so that each of 0 .. n-1 has exactly the same chance.
    std::uniform_int_distribution<int> draw(0, n - 1);
    return draw(Generator());
}

void Sleep(int ms)
{
    if (sleepHook) {
        sleepHook(ms);
        return;
    }
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Beep()
{
    if (beepHook)
        beepHook();
    else
        QApplication::beep();
}

void SetSleepHook(std::function<void(int)> hook) { sleepHook = std::move(hook); }
void SetRandomHook(std::function<int(int)> hook) { randomHook = std::move(hook); }
void SetBeepHook(std::function<void()> hook) { beepHook = std::move(hook); }

} // namespace vcl
