/*
 * Holds one SQLite connection. importEntries creates the table and its NOCASE indexes, then
 * inserts every row in one transaction. prefixQuery and updateOne prepare their statements on
 * first use, keep them until the destructor finalizes them, and reset them after each use so they
 * can be bound again. cachedSqliteDictionary builds the file under a ".part" name and renames it
 * only when the import is done, so an interrupted build never leaves a file that its exists check
 * would accept.
 */
#include "SqlitePeer.h"

#include "SyntheticDictionary.h"

#include <filesystem>
#include <stdexcept>

namespace bench {
namespace {

void check(sqlite3* db, int rc, const char* what)
{
    // sqlite3_step reports success as SQLITE_DONE or SQLITE_ROW, so both count as success beside
    // SQLITE_OK.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db));
}

} // namespace

SqlitePeer::SqlitePeer(const std::string& path)
{
    check(db_, sqlite3_open(path.c_str(), &db_), "open");
}

SqlitePeer::~SqlitePeer()
{
    // sqlite3_finalize accepts a null statement, so the destructor also works when a statement was
    // never prepared.
    sqlite3_finalize(query_);
    sqlite3_finalize(update_);
    sqlite3_close(db_);
}

void SqlitePeer::exec(const char* sql)
{
    check(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql);
}

void SqlitePeer::importEntries(long rows)
{
    exec("CREATE TABLE Slovicka (ID INTEGER PRIMARY KEY, Universal TEXT COLLATE NOCASE, "
         "Czech TEXT COLLATE NOCASE, Note TEXT)");
    exec("CREATE INDEX Slovicka_Universal ON Slovicka (Universal COLLATE NOCASE)");
    exec("CREATE INDEX Slovicka_Czech ON Slovicka (Czech COLLATE NOCASE)");
    // One transaction for the whole import; without it, each insert would commit, and sync, on its
    // own.
    exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    check(db_, sqlite3_prepare_v2(db_, "INSERT INTO Slovicka (Universal, Czech, Note) VALUES (?1, ?2, ?3)", -1, &insert,
                                  nullptr),
          "prepare insert");
    forEachEntry(rows, [&](const Entry& e) {
        // SQLITE_STATIC is enough because the entry's strings outlive the step that reads them,
        // within this callback.
        sqlite3_bind_text(insert, 1, e.universal.data(), static_cast<int>(e.universal.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, e.czech.data(), static_cast<int>(e.czech.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, e.note.data(), static_cast<int>(e.note.size()), SQLITE_STATIC);
        check(db_, sqlite3_step(insert), "insert");
        sqlite3_reset(insert);
    });
    sqlite3_finalize(insert);
    exec("COMMIT");
}

long SqlitePeer::prefixQuery(const std::string& prefix)
{
    if (!query_)
        check(db_, sqlite3_prepare_v2(db_, "SELECT Universal, Czech, Note FROM Slovicka WHERE Universal LIKE ?1 "
                                           "ORDER BY Universal", -1, &query_, nullptr),
              "prepare query");
    // For example, "ab" becomes the pattern "ab%", which matches every Universal beginning with
    // "ab", ignoring case.
    const std::string pattern = prefix + "%";
    sqlite3_bind_text(query_, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
    long rows = 0;
    std::size_t bytes = 0;
    int rc;
    while ((rc = sqlite3_step(query_)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < 3; ++c) {
            // Asking for the text first makes sqlite3_column_bytes give the byte length of the
            // column as text.
            sqlite3_column_text(query_, c);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(query_, c));
        }
    }
    // The loop stops on SQLITE_DONE or on an error, and check throws only on the error.
    check(db_, rc, "query");
    sqlite3_reset(query_);
    readBytes_ += bytes;
    return rows;
}

void SqlitePeer::updateOne(long rowid, const std::string& czech)
{
    if (!update_)
        check(db_, sqlite3_prepare_v2(db_, "UPDATE Slovicka SET Czech = ?1 WHERE ID = ?2", -1, &update_, nullptr),
              "prepare update");
    sqlite3_bind_text(update_, 1, czech.data(), static_cast<int>(czech.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(update_, 2, rowid);
    // With no open transaction, SQLite's autocommit makes this step its own transaction.
    check(db_, sqlite3_step(update_), "update");
    sqlite3_reset(update_);
}

std::string cachedSqliteDictionary(long rows)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lexara-bench-sqlite-" + std::to_string(rows) + ".db")).string();
    if (!std::filesystem::exists(path)) {
        const std::string partial = path + ".part";
        // A leftover ".part" file from an interrupted build is removed, so the import always
        // starts from an empty database.
        std::filesystem::remove(partial);
        {
            // The inner scope closes the connection through the destructor before the file is
            // renamed.
            SqlitePeer peer(partial);
            peer.importEntries(rows);
        }
        std::filesystem::rename(partial, path);
    }
    return path;
}

} // namespace bench
