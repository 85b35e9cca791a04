// Figure 6: writes, on a disk file. Single-row updates of the Czech text
// (an indexed column), each its own crash-safe transaction flushed to disk,
// on a copy of the 150 000-row dictionary, beside SQLite in its default
// rollback-journal mode with each update its own transaction on the same
// rows; and a bulk import of 300 000 made-up rows into a new file in
// batches, beside SQLite inserting them in one transaction.
#include "Figures.h"
#include "SqlitePeer.h"
#include "SyntheticDictionary.h"

#include "jet/Jet.h"

#include <filesystem>

namespace bench {
namespace {

namespace fs = std::filesystem;

fs::path workFolder()
{
    const fs::path dir = fs::temp_directory_path() / "lexara-bench-writes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The row ids of COUNT rows spread over the table, in table order.
std::vector<jet::RowId> spreadRows(const std::string& file, long tableRows, int count)
{
    jet::Database db = jet::Database::open(file);
    const jet::TableDef def = db.tableDef("Slovicka");
    jet::RowScanner scan = db.scan(def);
    std::vector<jet::RowId> ids;
    const long stride = std::max(1L, tableRows / count);
    for (long i = 0; scan.next() && static_cast<int>(ids.size()) < count; ++i)
        if (i % stride == 0)
            ids.push_back(scan.rowId());
    return ids;
}

} // namespace

void writeFigures(const Config& config, std::vector<Figure>& out)
{
    const fs::path dir = workFolder();
    const long tableRows = 150000;
    const int updates = config.quick ? 100 : 1000;
    const int runs = config.quick ? 1 : 3;
    {
        const fs::path ourFile = dir / "updates.mdb";
        const fs::path peerFile = dir / "updates.db";
        fs::copy_file(cachedDictionary(tableRows), ourFile);
        fs::copy_file(cachedSqliteDictionary(tableRows), peerFile);
        const auto ids = spreadRows(ourFile.string(), tableRows, updates);
        auto db = jet::writer::WritableDatabase::open(ourFile.string());
        SqlitePeer peer(peerFile.string());
        // The updates in five blocks; each block's mean is one run.
        const int blocks = 5;
        const long stride = std::max(1L, tableRows / updates);
        std::vector<double> ours, theirs;
        for (int b = 0; b < blocks; ++b) {
            const std::size_t from = ids.size() * b / blocks, to = ids.size() * (b + 1) / blocks;
            double t0 = nowMs();
            for (std::size_t i = from; i < to; ++i)
                db->update("Slovicka", ids[i], {{"Czech", "změněno " + std::to_string(i)}});
            ours.push_back((nowMs() - t0) / static_cast<double>(to - from));
            t0 = nowMs();
            for (std::size_t i = from; i < to; ++i)
                peer.updateOne(1 + static_cast<long>(i) * stride, "změněno " + std::to_string(i));
            theirs.push_back((nowMs() - t0) / static_cast<double>(to - from));
        }
        out.push_back({std::to_string(updates) + " single-row updates, 150k, each", summarize(ours),
                       summarize(theirs), "ms", "SQLite"});
    }
    {
        const long rows = 300000;
        std::vector<double> ours, theirs;
        for (int r = 0; r < runs; ++r) {
            const fs::path ourFile = dir / ("import" + std::to_string(r) + ".mdb");
            const fs::path peerFile = dir / ("import" + std::to_string(r) + ".db");
            double t0 = nowMs();
            makeDictionary(ourFile.string(), rows);
            ours.push_back(nowMs() - t0);
            t0 = nowMs();
            {
                SqlitePeer peer(peerFile.string());
                peer.importEntries(rows);
            }
            theirs.push_back(nowMs() - t0);
            fs::remove(ourFile);
            fs::remove(peerFile);
        }
        out.push_back({"bulk import of 300 000 rows", summarize(ours), summarize(theirs), "ms", "SQLite"});
    }
    fs::remove_all(dir);
}

} // namespace bench
