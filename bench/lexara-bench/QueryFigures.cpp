// Figure 2: prefix queries of 1 to 6 letters of a fixed sample of real
// English words. Ours: the record cursor's Refresh with the record source
// "Universal beginning with the prefix", then every column of every
// matching row read in order. The peer: SQLite's LIKE 'prefix%' on the
// NOCASE index, every column of every row read.
#include "Figures.h"
#include "SqlitePeer.h"
#include "SyntheticDictionary.h"

#include "dictionary/session/RecordCursor.h"

#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

const char* const kWords[] = {"abandon", "balance", "capital", "darling", "element", "fashion", "garden",
                              "harvest", "island",  "journey", "kitchen", "letter",  "machine", "natural",
                              "object",  "pattern", "quarter", "rabbit",  "salmon",  "teacher", "uniform",
                              "village", "weather", "yellow"};

long ourQuery(dictionary::RecordCursor& cursor, const std::string& prefix, std::size_t& bytes)
{
    using dictionary::Field;
    cursor.setRecordSource(dictionary::RecordSource::beginningWith(Field::Universal, prefix));
    if (auto failure = cursor.refresh())
        throw std::runtime_error("Refresh: " + failure->description);
    const int n = cursor.rowCount();
    for (int i = 0; i < n; ++i)
        bytes += static_cast<std::size_t>(cursor.text(i, Field::Universal).size() + cursor.text(i, Field::Czech).size() +
                                          cursor.text(i, Field::Note).size());
    return n;
}

} // namespace

void queryFigures(const Config& config, std::vector<Figure>& out)
{
    for (long size : config.sizes) {
        const std::string file = cachedDictionary(size);
        SqlitePeer peer(cachedSqliteDictionary(size));
        dictionary::RecordCursor cursor;
        cursor.setDatabaseName(QString::fromStdString(file));
        cursor.setForeignLanguage(dictionary::Language::English);
        std::size_t bytes = 0;
        long oursRows = 0, peerRows = 0;
        for (const char* w : kWords) { // warm: the file read into the index, SQLite's pages cached
            oursRows += ourQuery(cursor, std::string(w, 1), bytes);
            peerRows += peer.prefixQuery(std::string(w, 1));
        }
        std::vector<double> ours, theirs;
        const int queries = static_cast<int>(std::size(kWords)) * 6;
        for (int r = 0; r < config.runs; ++r) {
            double t0 = nowMs();
            for (const char* w : kWords)
                for (std::size_t len = 1; len <= 6; ++len)
                    ourQuery(cursor, std::string(w, len), bytes);
            ours.push_back((nowMs() - t0) / queries);
            t0 = nowMs();
            for (const char* w : kWords)
                for (std::size_t len = 1; len <= 6; ++len)
                    peer.prefixQuery(std::string(w, len));
            theirs.push_back((nowMs() - t0) / queries);
        }
        std::fprintf(stderr, "prefix query %s: one-letter prefixes matched %ld rows here, %ld in SQLite\n",
                     rowsLabel(size).c_str(), oursRows, peerRows);
        out.push_back({"prefix query 1-6 letters, " + rowsLabel(size), summarize(ours), summarize(theirs),
                       "ms/query", "SQLite"});
    }
}

} // namespace bench
