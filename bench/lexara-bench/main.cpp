// lexara-bench [--quick] [--csv] [--only GROUP]: the program's speed and memory beside its
// peers (SQLite in this process, mdbtools' mdb-export as a process), on data
// it makes itself: the made-up dictionaries of 150 000 and 1 000 000 rows
// (kept in the temporary folder) and EnCz from build/data when it is there.
// Prints one table: each figure as the median of several runs with its
// spread, the peer's, and the ratio ours / peer. --quick runs fewer
// repetitions and leaves out the 1 000 000-row data; --csv prints
// figure,ours,peer,unit,ratio. --only GROUP runs only the groups whose
// name holds GROUP ("read", "query", "key", "suggestions", "start", "writes").
#include "Figures.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>

namespace bench {

std::string rowsLabel(long rows)
{
    return rows % 1000000 == 0 ? std::to_string(rows / 1000000) + "M" : std::to_string(rows / 1000) + "k";
}

} // namespace bench

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    bench::Config config;
    bool csv = false;
    std::string only; // run only the groups whose name holds this
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--start-child") == 0 && i + 1 < argc)
            return bench::startChild(argv[i + 1]);
        if (std::strcmp(argv[i], "--quick") == 0) {
            config.quick = true;
        } else if (std::strcmp(argv[i], "--csv") == 0) {
            csv = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: lexara-bench [--quick] [--csv] [--only GROUP]\n");
            return 2;
        }
    }
    config.runs = config.quick ? 3 : 7;
    config.sizes = config.quick ? std::vector<long>{150000} : std::vector<long>{150000, 1000000};
    config.self = std::filesystem::canonical("/proc/self/exe").string();
    config.lexaraMdb = LEXARA_MDB;
    const std::string encz = LEXARA_BINARY_DIR "/data/EnCz.mdb";
    if (std::filesystem::is_regular_file(encz))
        config.encz = encz;
    else
        std::fprintf(stderr, "lexara-bench: %s is missing (bash scripts/make-dictionaries.sh build build/lexara-import); "
                             "the EnCz figures are skipped\n", encz.c_str());

    std::vector<bench::Figure> figures;
    const std::pair<const char*, std::function<void(const bench::Config&, std::vector<bench::Figure>&)>> groups[] = {
        {"open and read", bench::readFigures},   {"prefix query", bench::queryFigures},
        {"key stroke", bench::keyStrokeFigures}, {"suggestions", bench::suggestionFigures},
        {"start and memory", bench::startFigures},
        {"writes", bench::writeFigures},
        {"user data", bench::userDataFigures},
    };
    int failures = 0;
    for (const auto& [name, run] : groups) {
        if (!only.empty() && std::string(name).find(only) == std::string::npos)
            continue;
        std::fprintf(stderr, "lexara-bench: %s...\n", name);
        try {
            run(config, figures);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lexara-bench: %s failed: %s\n", name, e.what());
            ++failures;
        }
    }
    if (csv)
        bench::printCsv(figures);
    else
        bench::printTable(figures);
    return failures == 0 ? 0 : 1;
}
