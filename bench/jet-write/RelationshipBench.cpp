// jet-relationship-bench FILE [CHILDREN] [PARENTS]: FILE is a copy source of
// indexTestV2000.mdb (Table1.otherfk1 names Table2.id, enforced). Into a
// copy in a temporary folder it inserts PARENTS rows (default 2 000) into
// Table2 in one batch, then CHILDREN rows (default 5 000) into Table1, each
// naming one of them, in one batch, then 200 such rows one transaction
// each, and prints the times.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
    if (argc < 2) {
        std::fprintf(stderr, "usage: jet-relationship-bench indexTestV2000.mdb [CHILDREN] [PARENTS]\n");
        return 2;
    }
    const long children = argc > 2 ? std::atol(argv[2]) : 5000;
    const long parents = argc > 3 ? std::atol(argv[3]) : 2000;
    const long single = 200;
    std::string dir = (std::filesystem::temp_directory_path() / "lexara-bench-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return 1;
    const std::string path = dir + "/relationships.mdb";
    std::filesystem::copy_file(argv[1], path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    auto db = WritableDatabase::open(path);
    auto t0 = std::chrono::steady_clock::now();
    {
        auto batch = db->beginBatch();
        for (long i = 0; i < parents; ++i)
            batch.insert("Table2", {{"id", std::to_string(1000 + i)}, {"data", "parent " + std::to_string(i)}});
        batch.commit();
    }
    std::printf("parents, one batch:   %8.3f s for %ld rows\n", since(t0), parents);

    t0 = std::chrono::steady_clock::now();
    {
        auto batch = db->beginBatch();
        for (long i = 0; i < children; ++i)
            batch.insert("Table1", {{"id", std::to_string(100 + i)},
                                    {"otherfk1", std::to_string(1000 + i * 7919 % parents)},
                                    {"data", "child " + std::to_string(i)}});
        batch.commit();
    }
    const double batch = since(t0);
    std::printf("children, one batch:  %8.3f s for %ld rows (%.0f rows/s)\n", batch, children, children / batch);

    t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < single; ++i)
        db->insert("Table1", {{"id", std::to_string(100 + children + i)},
                              {"otherfk1", std::to_string(1000 + i * 31 % parents)}});
    std::printf("child, single insert: %8.3f ms each (table of %ld rows)\n", 1000 * since(t0) / double(single),
                children + 4);
    db.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
