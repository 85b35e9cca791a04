#include "Stats.h"

#include <algorithm>
#include <chrono>
#include <time.h>

namespace bench {

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(i, samples.size() - 1)];
}

Summary summarize(const std::vector<double>& runs)
{
    if (runs.empty())
        return {};
    const auto [lo, hi] = std::minmax_element(runs.begin(), runs.end());
    return {median(runs), *lo, *hi, static_cast<int>(runs.size())};
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace bench
