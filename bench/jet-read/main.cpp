// Reads every row of every user table of the given databases, several times
// over, and prints rows per second and megabytes of pages per second.
//   jet-read-bench [--repeat N] FILE...
//   jet-read-bench --synthetic SEED TABLE PAGES OUT [--repeat N]
// The second form first writes OUT: SEED with TABLE's rows copied onto PAGES
// new data pages (a large table to measure, and to time mdb-export on).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Synthetic.h"
#include "jet/Jet.h"
#include <fstream>

namespace {

struct Tally {
    std::uint64_t rows = 0;
    std::uint64_t values = 0;
    std::uint64_t textBytes = 0;
    std::uint64_t pageBytes = 0;
};

void readAll(const std::string& path, Tally& t)
{
    jet::Database db = jet::Database::open(path);
    for (const auto& name : db.tableNames()) {
        const jet::TableDef def = db.tableDef(name);
        jet::RowScanner scan = db.scan(def);
        while (scan.next()) {
            ++t.rows;
            for (const auto& v : scan.values()) {
                ++t.values;
                if (auto s = std::get_if<std::string>(&v))
                    t.textBytes += s->size();
            }
        }
    }
    t.pageBytes += db.pager().pagesRead() * db.pager().pageSize();
}

} // namespace

int main(int argc, char** argv)
{
    int repeat = 20;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--synthetic" && i + 4 < argc) {
            const std::string seed = argv[i + 1], table = argv[i + 2], out = argv[i + 4];
            const auto pages = static_cast<std::uint32_t>(std::strtoul(argv[i + 3], nullptr, 10));
            i += 4;
            try {
                const auto bytes = makeSyntheticDatabase(seed, table, pages);
                std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
            files.push_back(out);
        }
        else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: jet-read-bench [--repeat N] FILE...\n");
        return 2;
    }
    for (const auto& file : files) {
        try {
            Tally warm;
            readAll(file, warm); // the first pass brings the file into the OS cache
            Tally t;
            const auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < repeat; ++r)
                readAll(file, t);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s: %d passes, %llu rows each, %.3f ms a pass, %.0f rows/s, %.1f MB/s of pages read, "
                        "%.1f MB/s of text\n",
                        file.c_str(), repeat, static_cast<unsigned long long>(warm.rows), seconds * 1000 / repeat,
                        t.rows / seconds, t.pageBytes / seconds / 1e6, t.textBytes / seconds / 1e6);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
