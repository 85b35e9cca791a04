// Figure 1: a whole process that opens the dictionary and writes every row
// of its word table, output discarded: lexara-mdb export beside mdb-export.
#include "Child.h"
#include "Figures.h"
#include "SyntheticDictionary.h"

#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

std::vector<double> timeRuns(const std::vector<std::string>& argv, int runs)
{
    runChild(argv, false); // the file into the system's cache
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const ChildRun run = runChild(argv, false);
        if (run.exitStatus != 0)
            throw std::runtime_error(argv[0] + " failed");
        ms.push_back(run.wallMs);
    }
    return ms;
}

void readFigure(const Config& config, const std::string& label, const std::string& file, std::vector<Figure>& out)
{
    const auto ours = timeRuns({config.lexaraMdb, "export", file, "Slovicka"}, config.runs);
    const auto peer = timeRuns({"/usr/bin/mdb-export", file, "Slovicka"}, config.runs);
    out.push_back({"open and read every row, " + label, summarize(ours), summarize(peer), "ms", "mdb-export"});
}

} // namespace

void readFigures(const Config& config, std::vector<Figure>& out)
{
    if (!config.encz.empty())
        readFigure(config, "EnCz", config.encz, out);
    for (long rows : config.sizes)
        readFigure(config, rowsLabel(rows), cachedDictionary(rows), out);
}

} // namespace bench
