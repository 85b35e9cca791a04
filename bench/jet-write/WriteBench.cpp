// jet-write-bench [ROWS] [SINGLE]: creates a dictionary in a temporary
// folder, imports ROWS rows (default 300 000) in one batch, then makes
// SINGLE (default 200) single-row transactions of each kind, and prints the
// times and the file size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "dictionary/import/WordTableSchema.h"
#include "jet/Jet.h"

namespace {

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace jet::writer;
    const long rows = argc > 1 ? std::atol(argv[1]) : 300000;
    const long single = argc > 2 ? std::atol(argv[2]) : 200;
    std::string dir = (std::filesystem::temp_directory_path() / "lexara-bench-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return 1;
    const std::string path = dir + "/bench.mdb";

    auto t0 = std::chrono::steady_clock::now();
    createDatabase(path, lexara::import::wordTable());
    std::printf("create:            %8.3f s\n", since(t0));

    auto db = WritableDatabase::open(path);
    t0 = std::chrono::steady_clock::now();
    auto batch = db->beginBatch();
    for (long i = 0; i < rows; ++i)
        batch.insert("Slovicka", {{"Universal", "word " + std::to_string(i)},
                                  {"Czech", "překlad číslo " + std::to_string(i)},
                                  {"Note", i % 4 ? std::nullopt : std::optional<std::string>("[wɜːd]")}});
    batch.commit();
    const double import = since(t0);
    std::printf("batch insert:      %8.3f s for %ld rows (%.0f rows/s)\n", import, rows, rows / import);

    std::vector<jet::RowId> ids;
    t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < single; ++i)
        ids.push_back(db->insert("Slovicka", {{"Universal", "single " + std::to_string(i)}}).id);
    std::printf("single insert:     %8.3f ms each\n", 1000 * since(t0) / double(single));
    t0 = std::chrono::steady_clock::now();
    for (const auto& id : ids)
        db->update("Slovicka", id, {{"Czech", "změněno a prodlouženo, aby se řádek nevešel"}});
    std::printf("single update:     %8.3f ms each\n", 1000 * since(t0) / double(single));
    t0 = std::chrono::steady_clock::now();
    for (const auto& id : ids)
        db->remove("Slovicka", id);
    std::printf("single delete:     %8.3f ms each\n", 1000 * since(t0) / double(single));
    std::printf("file size:         %8.1f MB\n", double(std::filesystem::file_size(path)) / 1e6);
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory:       %8.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    std::filesystem::remove_all(dir);
    return 0;
}
