// Measures the importer on the real English-Czech dictionary: reading and
// mapping the dictd source, then writing the rows into a new dictionary
// file in one batch. Prints rows per second; passes or fails on nothing.
#include "dictionary/import/DatabaseImport.h"
#include "dictionary/import/Importer.h"
#include "dictionary/import/JetTableWriter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

using namespace lexara::import;
using Clock = std::chrono::steady_clock;

namespace {

struct CountRows : RowSink {
    void add(const Row&) override { ++rows; }
    std::size_t rows = 0;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string input = argc > 1 ? argv[1] : "/usr/share/dictd/freedict-eng-ces.index";
    if (!std::filesystem::exists(input)) {
        std::cout << "import_bench: " << input << " is missing (install dict-freedict-eng-ces)\n";
        return 0;
    }
    const auto format = guessFormat(input).value_or(Format::Dictd);

    CountRows counter;
    auto start = Clock::now();
    const auto report = runImport(input, format, counter);
    double s = secondsSince(start);
    std::printf("read and map  %-40s %8zu rows  %7.3f s  %10.0f rows/s\n", input.c_str(), counter.rows, s,
                counter.rows / s);

    const auto dir = std::filesystem::temp_directory_path() / "lexara-import-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string database = (dir / "bench.mdb").string();
    JetTableWriter writer;
    try {
        start = Clock::now();
        const auto written = importIntoDatabase({input, format, database, false, true}, writer);
        s = secondsSince(start);
        std::printf("import to mdb %-40s %8zu rows  %7.3f s  %10.0f rows/s  (%ju bytes)\n", input.c_str(),
                    written.rowsWritten, s, written.rowsWritten / s,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(database)));
    } catch (const std::exception& e) {
        std::cout << "import to mdb: " << e.what() << "\n";
    }

    // 300 000 rows from a generated word list of our own.
    const std::string list = (dir / "words.tsv").string();
    {
        std::FILE* out = std::fopen(list.c_str(), "w");
        for (int i = 0; i < 300000; ++i)
            std::fprintf(out, "word%d\tslovo číslo %d\t[wɜːd %d]\n", i, i, i % 97);
        std::fclose(out);
    }
    const std::string big = (dir / "big.mdb").string();
    try {
        start = Clock::now();
        const auto written = importIntoDatabase({list, Format::Tsv, big, false, true}, writer);
        s = secondsSince(start);
        std::printf("import to mdb %-40s %8zu rows  %7.3f s  %10.0f rows/s  (%ju bytes)\n", "300 000 generated rows",
                    written.rowsWritten, s, written.rowsWritten / s,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(big)));
    } catch (const std::exception& e) {
        std::cout << "import to mdb: " << e.what() << "\n";
    }
    std::filesystem::remove_all(dir);
    (void)report;
    return 0;
}
