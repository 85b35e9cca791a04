// Figures 4 and 5: this program run again as a child that starts the
// dictionary program in itself (application folder, real services, main
// window loaded, shown and both lists painted, the splash and its hold left
// out) and tells when the list is full; the parent times it from the spawn
// and the child reports its own peak resident memory.
#include "BenchApp.h"
#include "Child.h"
#include "Figures.h"
#include "SyntheticDictionary.h"

#include "dictionary/session/RecordCursor.h"
#include "ui/main/MainWindow.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench {
namespace {

struct StartRuns {
    std::vector<double> ms;
    std::vector<double> peakMb;
};

StartRuns runStarts(const Config& config, const std::string& dictionary)
{
    StartRuns runs;
    for (int r = 0; r <= config.runs; ++r) {
        const ChildRun run = runChild({config.self, "--start-child", dictionary}, true);
        if (run.exitStatus != 0 || run.output.empty())
            throw std::runtime_error("the start child failed on " + dictionary);
        if (r == 0)
            continue; // the file and the libraries into the system's cache
        double readyMs = 0, peakKb = 0;
        if (std::sscanf(run.output.c_str(), "%lf %lf", &readyMs, &peakKb) != 2)
            throw std::runtime_error("the start child's report is unreadable");
        runs.ms.push_back(readyMs - run.startedMs);
        runs.peakMb.push_back(peakKb / 1024.0);
    }
    return runs;
}

Summary fileMb(const std::string& path)
{
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / 1048576.0;
    return {mb, mb, mb, 1};
}

// The peak resident size of this process's own memory since its exec
// (VmHWM). The rusage of wait4 is no use here: it keeps the peak of the
// parent's memory, which the child shares between the spawn and the exec.
long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace

void startFigures(const Config& config, std::vector<Figure>& out)
{
    {
        // The program's own memory: a dictionary of 2 000 rows.
        const std::string small = cachedDictionary(2000);
        const StartRuns base = runStarts(config, small);
        out.push_back({"peak memory with 2k rows open", summarize(base.peakMb), fileMb(small), "MB", "file size"});
    }
    if (!config.encz.empty()) {
        const StartRuns encz = runStarts(config, config.encz);
        out.push_back({"start to full list, EnCz", summarize(encz.ms), std::nullopt, "ms", ""});
        out.push_back({"peak memory with EnCz open", summarize(encz.peakMb), fileMb(config.encz), "MB", "file size"});
    }
    if (!config.quick) {
        const std::string big = cachedDictionary(1000000);
        const StartRuns million = runStarts(config, big);
        out.push_back({"start to full list, 1M", summarize(million.ms), std::nullopt, "ms", ""});
        out.push_back({"peak memory with 1M open", summarize(million.peakMb), fileMb(big), "MB", "file size"});
    }
}

int startChild(const std::string& dictionary)
{
    BenchApp app(QString::fromStdString(dictionary));
    if (!app.start() || app.window().data1().rowCount() == 0)
        return 1;
    const double readyMs = nowMs();
    std::printf("%.3f %ld\n", readyMs, peakResidentKb());
    std::fflush(stdout);
    std::_Exit(0); // the figure ends here; the program's own end is not measured
}

} // namespace bench
