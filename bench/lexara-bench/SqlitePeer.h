#pragma once
// The SQLite peer, in this process: the dictionary's rows in a table of the
// same columns, each searched column indexed COLLATE NOCASE so that
// LIKE 'prefix%' runs on the index.

#include <sqlite3.h>

#include <string>

namespace bench {

class SqlitePeer {
public:
    // Opens (creating when missing) the database file PATH.
    explicit SqlitePeer(const std::string& path);
    ~SqlitePeer();
    SqlitePeer(const SqlitePeer&) = delete;
    SqlitePeer& operator=(const SqlitePeer&) = delete;

    // Creates the table and its indexes, then inserts the first ROWS made-up
    // entries in one transaction.
    void importEntries(long rows);
    // The rows whose Universal begins with PREFIX, in order, every column of
    // each read. Gives the number of rows.
    long prefixQuery(const std::string& prefix);
    // Sets Czech of the row ROWID, as its own transaction.
    void updateOne(long rowid, const std::string& czech);

    void exec(const char* sql);
    std::size_t readBytes() const { return readBytes_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* query_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    std::size_t readBytes_ = 0;
};

// The SQLite database of ROWS made-up entries kept in the temporary folder,
// made only when missing. Gives its path.
std::string cachedSqliteDictionary(long rows);

} // namespace bench
