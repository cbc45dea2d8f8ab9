#include "System.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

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
std::function<void()> waitService;
// This thread is in the wait service: a wait inside it (a handler the reading
// set off) only blocks, and what arrives meanwhile knows to wait.
thread_local bool servingWait = false;

// How often a wait lets the service run, and how close to its deadline it no
// longer does: a window manager's ping is answered within a millisecond, and so
// is each question of a screen reader, which asks dozens one after the other
// for one remark it speaks (every 4 ms, it spoke a key's command seconds late).
// A call may take long (a screen reader walking the table, a burst of the
// window system's news), so the service also stays away from the deadline by
// what it has lately cost: the longest of its recent calls, forgotten by a
// thirty-second at each chance to run, taken or not (an eighth every 4 ms), so
// that one costly call guards the next few waits and no more.
constexpr auto kServiceEvery = std::chrono::milliseconds(1);
constexpr auto kServiceLead = std::chrono::milliseconds(1);
std::chrono::steady_clock::duration serviceCost{};

// The waits' alarm: raised from any thread when the program must end at once.
// Never destroyed, so that a thread raising it while the program exits some
// other way finds it whole.
struct Alarm {
    std::mutex mutex;
    std::condition_variable wake;
    bool raised = false;
    char line[256] = {};
    int status = 0;
};

Alarm& TheAlarm()
{
    static Alarm* alarm = new Alarm;
    return *alarm;
}

[[noreturn]] void EndNow(const Alarm& alarm)
{
    std::fputs(alarm.line, stderr);
    std::fflush(stderr);
    // Nothing is kept between runs, so nothing is lost; tearing the windows down
    // against a desktop that is gone could only fail.
    std::_Exit(alarm.status);
}

// Waits ms milliseconds unless the alarm is raised before, or was already.
// The wait ends at its deadline on the same clock a plain sleep uses; on the
// way it lets the wait service run at short intervals.
void WaitOrEnd(int ms)
{
    Alarm& alarm = TheAlarm();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto until = waitService ? std::min(deadline, std::chrono::steady_clock::now() + kServiceEvery)
                                       : deadline;
        {
            std::unique_lock lock(alarm.mutex);
            if (alarm.wake.wait_until(lock, until, [&] { return alarm.raised; }))
                EndNow(alarm);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return;
        if (!waitService || servingWait)
            continue;
        if (deadline - now > kServiceLead + serviceCost) {
            servingWait = true;
            waitService();
            servingWait = false;
            serviceCost = std::max(std::chrono::steady_clock::now() - now, serviceCost - serviceCost / 32);
        } else {
            serviceCost -= serviceCost / 32;
        }
    }
}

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
        WaitOrEnd(ms);
}

void QtEndProcessInWait(const char* line, int status)
{
    Alarm& alarm = TheAlarm();
    {
        std::lock_guard lock(alarm.mutex);
        if (alarm.raised)
            return;
        std::snprintf(alarm.line, sizeof alarm.line, *line ? "%s\n" : "%s", line);
        alarm.status = status;
        alarm.raised = true;
    }
    alarm.wake.notify_all();
}

void Beep()
{
    if (beepHook)
        beepHook();
    else
        QApplication::beep();
}

void SetWaitService(std::function<void()> service) { waitService = std::move(service); }
bool QtInWaitService() { return servingWait; }
void SetSleepHook(std::function<void(int)> hook) { sleepHook = std::move(hook); }
void SetRandomHook(std::function<int(int)> hook) { randomHook = std::move(hook); }
void SetBeepHook(std::function<void()> hook) { beepHook = std::move(hook); }

} // namespace vcl
