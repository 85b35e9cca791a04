#pragma once
// Summaries of repeated measurements.

#include <vector>

namespace bench {

// The value below which the fraction P of the samples lie (nearest rank);
// 0 for no samples.
double percentile(std::vector<double> samples, double p);
inline double median(const std::vector<double>& samples) { return percentile(samples, 0.5); }

// A figure's runs: the median and the spread (smallest to largest).
struct Summary {
    double median = 0;
    double low = 0;
    double high = 0;
    int runs = 0;
};
Summary summarize(const std::vector<double>& runs);

// Milliseconds on the steady clock, and of this process's CPU time.
double nowMs();
double cpuMs();

} // namespace bench
