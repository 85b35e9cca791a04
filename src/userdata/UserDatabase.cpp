/*
 * Opens, checks, migrates and writes the user's SQLite file through one named Qt SQL connection
 * per object. open() calls connect(), which makes the folder, opens the file, runs a quick check,
 * switches to WAL, sets synchronous and foreign keys and then migrates. A Damaged result leads to
 * the file being renamed aside and connect() tried once more; Failed stops at once. Every change,
 * migration included, goes through write(), which wraps the body in BEGIN IMMEDIATE and COMMIT and
 * reports each step to an optional hook, while failures are kept as text in error_.
 */
#include "userdata/UserDatabase.h"

#include "userdata/Schema.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace userdata {
namespace {

// Numbers each object made in this process, so that no two objects share one Qt connection name.
QAtomicInt connectionCount;

// SQLite's result codes for a file that is not a sound database.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;

// Qt gives the native code as text, and text that is not a number counts as not damaged. SQLite's
// extended codes keep the primary code in the low byte, so 267 gives 267 & 0xff = 11 and counts as
// damaged.
bool meansDamaged(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return false;
    const int primary = code & 0xff;
    return primary == kCorrupt || primary == kNotADatabase;
}

} // namespace

UserDatabase::UserDatabase(const QString& path)
    : path_(path), connectionName_(QStringLiteral("lexara-user-%1").arg(connectionCount.fetchAndAddRelaxed(1)))
{
}

UserDatabase::~UserDatabase()
{
    disconnect();
}

QString UserDatabase::pathIn(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QLatin1String(kFileName));
}

qint64 UserDatabase::now() const
{
    return clock_ ? clock_() : QDateTime::currentSecsSinceEpoch();
}

void UserDatabase::step(std::string_view name)
{
    if (stepHook_)
        stepHook_(name);
}

bool UserDatabase::check(const QSqlQuery& query, bool ok)
{
    if (!ok)
        error_ = query.lastError().text();
    return ok;
}

bool UserDatabase::exec(const QString& statement)
{
    QSqlQuery query(db_);
    return check(query, query.exec(statement));
}

UserDatabase::Opened UserDatabase::open()
{
    // Starts not ready and with no kept-aside path, so each open() reports only its own outcome.
    ready_ = false;
    keptAside_.clear();
    Health health = connect();
    if (health == Health::Good) {
        ready_ = true;
        return Opened::Ready;
    }
    disconnect();
    // Only a damaged file is renamed. Any other failure leaves the file untouched, and the user's
    // data is off for this run.
    if (health == Health::Failed || !keepAside())
        return Opened::Unavailable;
    health = connect();
    if (health != Health::Good) {
        disconnect();
        return Opened::Unavailable;
    }
    ready_ = true;
    return Opened::KeptAside;
}

UserDatabase::Health UserDatabase::connect()
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(path_);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db_.open()) {
        error_ = db_.lastError().text();
        return meansDamaged(db_.lastError()) ? Health::Damaged : Health::Failed;
    }
    // The first read of the file tells a damaged one from a sound one.
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        error_ = query.lastError().text();
        return meansDamaged(query.lastError()) ? Health::Damaged : Health::Failed;
    }
    // quick_check answers a single row reading ok when the file is sound. Any other first row is
    // its report and becomes error_.
    if (!query.next() || query.value(0).toString() != QLatin1String("ok")) {
        error_ = query.value(0).toString();
        return Health::Damaged;
    }
    query.finish();
    // SQLite answers with the journal mode it actually uses, so any answer other than wal means
    // the switch did not take.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()
        || query.value(0).toString() != QLatin1String("wal")) {
        error_ = query.lastError().text();
        return meansDamaged(query.lastError()) ? Health::Damaged : Health::Failed;
    }
    query.finish();
    // In WAL mode a commit survives the program's death at NORMAL; FULL
    // also survives the machine's.
    if (!exec(QStringLiteral("PRAGMA synchronous=FULL")) || !exec(QStringLiteral("PRAGMA foreign_keys=ON")))
        return Health::Failed;
    return migrate();
}

UserDatabase::Health UserDatabase::migrate()
{
    int found = 0;
    // The version read and every step run in one transaction, so a failed step leaves the file at
    // its old version.
    const bool ok = write([&](QSqlDatabase& db) {
        QSqlQuery version(db);
        if (!check(version, version.exec(QStringLiteral("PRAGMA user_version"))) || !version.next())
            return false;
        found = version.value(0).toInt();
        if (found > kSchemaVersion)
            return false; // written by a newer program: left as it is
        // For a file at version 0 with kSchemaVersion 1, only schemaSteps(1) runs, and then
        // user_version is set to 1. A file already at 1 runs no step and keeps its version
        // untouched.
        for (int from = found; from < kSchemaVersion; ++from) {
            for (const char* statement : schemaSteps(from + 1)) {
                if (!exec(QString::fromLatin1(statement)))
                    return false;
            }
        }
        return found == kSchemaVersion || exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    });
    if (ok)
        return Health::Good;
    if (found > kSchemaVersion)
        error_ = QStringLiteral("%1: made by a newer version of Lexara (schema %2)").arg(path_).arg(found);
    return Health::Failed;
}

void UserDatabase::disconnect()
{
    if (db_.isValid()) {
        db_.close();
        // db_ is reset first so that no copy of the connection remains when removeDatabase runs.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
    }
    ready_ = false;
}

bool UserDatabase::keepAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path_ + QStringLiteral(".damaged-") + stamp;
    // A second damaged copy within the same second gets a number added: stamp, then stamp-2,
    // stamp-3 and so on, until the name is free.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path_ + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path_, aside)) {
        error_ = QStringLiteral("%1 cannot be renamed to %2").arg(path_, aside);
        return false;
    }
    // The journal files belong to the damaged file; a new one starts without.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString journal = path_ + QLatin1String(suffix);
        if (QFileInfo::exists(journal))
            QFile::rename(journal, aside + QLatin1String(suffix));
    }
    keptAside_ = aside;
    return true;
}

bool UserDatabase::write(const std::function<bool(QSqlDatabase&)>& body)
{
    if (!db_.isOpen())
        return false;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    step("begun");
    if (!body(db_)) {
        // The ROLLBACK goes through exec(), which would overwrite error_ if it failed, so the
        // body's message is saved and put back.
        const QString kept = error_;
        exec(QStringLiteral("ROLLBACK"));
        error_ = kept;
        return false;
    }
    step("written");
    // A failed COMMIT may leave the transaction open, and rolling back ends it either way.
    if (!exec(QStringLiteral("COMMIT"))) {
        const QString kept = error_;
        exec(QStringLiteral("ROLLBACK"));
        error_ = kept;
        return false;
    }
    step("committed");
    return true;
}

} // namespace userdata
