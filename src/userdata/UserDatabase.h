#pragma once
// The user's own database: history, word lists and review state in one
// SQLite file in the data folder, through Qt SQL.
//
// Written in WAL mode, each change one short transaction begun IMMEDIATE, so
// that a killed program loses nothing it had committed, and two copies of
// the program at once wait for each other (a busy timeout) instead of losing
// each other's changes. The schema carries its version (user_version); a
// file from a newer program is left alone.
//
// A file that SQLite finds damaged is never emptied: it is renamed aside
// (with its -wal and -shm) and a new one begun; the caller tells the user
// where the damaged one is. A file that cannot be used for another reason
// (no room, no right, held too long) is left as it is and the user's data
// is off for this run.

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <string_view>

class QSqlQuery;

namespace userdata {

class UserDatabase {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kBusyTimeoutMs = 5000;
    static constexpr const char* kFileName = "lexara-user.sqlite";

    enum class Opened {
        Ready,       // the file was there, or is new
        KeptAside,   // the file was damaged: renamed to keptAsidePath(), a new one begun
        Unavailable, // cannot be used this run: error() says why; nothing works
    };

    // path: the database file (see pathIn).
    explicit UserDatabase(const QString& path);
    ~UserDatabase();
    UserDatabase(const UserDatabase&) = delete;
    UserDatabase& operator=(const UserDatabase&) = delete;

    // The file in a data folder.
    static QString pathIn(const QString& dataFolder);

    Opened open();
    bool isReady() const { return ready_; }
    const QString& path() const { return path_; }
    const QString& keptAsidePath() const { return keptAside_; }
    // The last failure, in SQLite's words.
    const QString& error() const { return error_; }

    // Runs body as one write transaction (BEGIN IMMEDIATE ... COMMIT); body
    // gives false to roll back. False when anything failed: nothing of it
    // is kept.
    bool write(const std::function<bool(QSqlDatabase&)>& body);
    // A query to read with (outside any transaction: each statement sees
    // what was committed before it).
    QSqlDatabase& connection() { return db_; }

    // Seconds since the epoch; tests set a clock of their own.
    qint64 now() const;
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    // Called at each step of a write ("begun", "written", "committed"):
    // a test stops the program there.
    void setStepHook(std::function<void(std::string_view step)> hook) { stepHook_ = std::move(hook); }

    // Keeps a query's failure as error(); gives ok.
    bool check(const QSqlQuery& query, bool ok);
    // Runs one statement; false (and error()) on failure.
    bool exec(const QString& statement);

private:
    enum class Health { Good, Damaged, Failed };
    Health connect();
    Health migrate();
    void disconnect();
    bool keepAside();
    void step(std::string_view name);

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    QString error_;
    QString keptAside_;
    bool ready_ = false;
    std::function<qint64()> clock_;
    std::function<void(std::string_view)> stepHook_;
};

} // namespace userdata
