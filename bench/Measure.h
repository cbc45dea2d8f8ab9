#pragma once
// What the game's benchmark and the floor share: the clock, medians, the
// phase marks run_bench.py reads, and the peak memory.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace measure {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

// A phase of start-up, on the steady clock: run_bench.py reads these lines.
inline void Mark(const char* phase)
{
    const auto now = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch());
    std::printf("%s %.3f\n", phase, now.count());
}

// VmHWM of this process, in kB.
inline long PeakResidentKb()
{
    long kb = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kb = std::atol(line + 6);
        std::fclose(status);
    }
    return kb;
}

} // namespace measure
