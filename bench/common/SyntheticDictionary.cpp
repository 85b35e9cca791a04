#include "SyntheticDictionary.h"

#include "WordGenerator.h"

#include "dictionary/import/WordTableSchema.h"
#include "jet/Jet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

namespace bench {

void forEachEntry(long rows, const std::function<void(const Entry&)>& take)
{
    WordGenerator gen(20261213);
    Entry e;
    for (long i = 0; i < rows; ++i) {
        e.universal = gen.foreignWord();
        e.czech = gen.czechWord();
        e.note = gen.note();
        take(e);
    }
}

void makeDictionary(const std::string& path, long rows)
{
    using namespace jet::writer;
    const std::string partial = path + ".part";
    std::filesystem::remove(partial);
    createDatabase(partial, lexara::import::wordTable());
    {
        auto db = WritableDatabase::open(partial);
        const long chunk = 100000;
        long done = 0;
        std::optional<WriteBatch> batch(db->beginBatch());
        forEachEntry(rows, [&](const Entry& e) {
            batch->insert("Slovicka", {{"Universal", e.universal}, {"Czech", e.czech}, {"Note", e.note}});
            if (++done % chunk == 0) {
                batch->commit();
                batch.reset();
                batch.emplace(db->beginBatch());
            }
        });
        batch->commit();
    }
    std::filesystem::rename(partial, path);
}

std::string cachedDictionary(long rows)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lexara-search-bench-" + std::to_string(rows) + ".mdb")).string();
    if (!std::filesystem::exists(path)) {
        const auto t0 = std::chrono::steady_clock::now();
        makeDictionary(path, rows);
        std::fprintf(stderr, "made %s (%ld entries) in %.1f s\n", path.c_str(), rows,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // Past the file stamp's racy window, so that a reader need not hash it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
    return path;
}

} // namespace bench
