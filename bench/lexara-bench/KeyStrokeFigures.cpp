// Figure 3: the key stroke as the user has it, offscreen: from the key event
// in the foreign search box to both lists holding their new rows, painted.
// Each run types the first six letters of made-up words; the figure is the
// median over the runs of each run's 50th and 99th percentiles, in wall time
// and in the thread's CPU time.
#include "BenchApp.h"
#include "Figures.h"
#include "SyntheticDictionary.h"

#include <QString>

#include <stdexcept>

namespace bench {

void keyStrokeFigures(const Config& config, std::vector<Figure>& out)
{
    const int words = config.quick ? 100 : 300;
    // EnCz too: made-up words mostly find nothing there after a few letters,
    // so its figures hold the key strokes of misses (the hints line's message).
    std::vector<std::pair<std::string, std::string>> files;
    if (!config.encz.empty())
        files.emplace_back(config.encz, "EnCz");
    for (long size : config.sizes)
        files.emplace_back(cachedDictionary(size), rowsLabel(size));
    for (const auto& [file, label] : files) {
        BenchApp app(QString::fromStdString(file));
        if (!app.start())
            throw std::runtime_error("the main window did not open the made-up dictionary");
        std::vector<double> p50, p99, p50Cpu, p99Cpu;
        const int runs = config.quick ? config.runs : 5;
        for (int r = 0; r < runs; ++r) {
            const auto times = typeWords(app.window(), words, 7 + static_cast<std::uint64_t>(r));
            if (!times)
                throw std::runtime_error("the window did not follow the keys");
            p50.push_back(percentile(times->all, 0.5));
            p99.push_back(percentile(times->all, 0.99));
            p50Cpu.push_back(percentile(times->allCpu, 0.5));
            p99Cpu.push_back(percentile(times->allCpu, 0.99));
        }
        out.push_back({"key stroke p50, " + label, summarize(p50), std::nullopt, "ms", ""});
        out.push_back({"key stroke p99, " + label, summarize(p99), std::nullopt, "ms", ""});
        out.push_back({"key stroke p50 CPU, " + label, summarize(p50Cpu), std::nullopt, "ms", ""});
        out.push_back({"key stroke p99 CPU, " + label, summarize(p99Cpu), std::nullopt, "ms", ""});
    }
}

} // namespace bench
