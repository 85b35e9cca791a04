// What the user keeps: opening the History window over 10 000 look-ups and
// the Word lists window over a list of 10 000 entries (each checked against
// its dictionary, EnCz when it is built), from reading the user database to
// the list painted; and one look recorded (one write transaction), as the
// history's timer does it after a moment.

#include "Figures.h"
#include "Stats.h"

#include "platform/QtMessageBoxes.h"
#include "platform/Services.h"
#include "ui/words/HistoryWindow.h"
#include "ui/words/WordListWindow.h"
#include "userdata/History.h"
#include "userdata/UserDatabase.h"
#include "userdata/WordLists.h"

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>

#include <stdexcept>

namespace bench {
namespace {

constexpr int kLooks = 10000;

// kLooks entries in the history, each with its count and time, in one write.
void fillHistory(userdata::UserDatabase& database)
{
    const bool ok = database.write([&](QSqlDatabase& db) {
        QSqlQuery entry(db);
        entry.prepare(QStringLiteral("INSERT INTO entry (id, dictionary, foreign_word, czech, note) VALUES (?, 'EnCz', ?, ?, '')"));
        QSqlQuery look(db);
        look.prepare(QStringLiteral("INSERT INTO history (entry_id, count, last_seen) VALUES (?, ?, ?)"));
        for (int i = 1; i <= kLooks; ++i) {
            entry.addBindValue(i);
            entry.addBindValue(QStringLiteral("word%1").arg(i));
            entry.addBindValue(QStringLiteral("slovo%1").arg(i));
            look.addBindValue(i);
            look.addBindValue(1 + i % 7);
            look.addBindValue(1'700'000'000 + i * 60);
            if (!entry.exec() || !look.exec())
                return false;
        }
        return true;
    });
    if (!ok)
        throw std::runtime_error("the history could not be filled: " + database.error().toStdString());
}

// A list holding every entry of the history.
qint64 fillList(userdata::UserDatabase& database)
{
    userdata::WordLists lists(database);
    const auto list = lists.create(QStringLiteral("All"));
    const bool ok = list && database.write([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO list_entry (list_id, entry_id, added) SELECT ?, id, id FROM entry"));
        query.addBindValue(*list);
        return query.exec();
    });
    if (!ok)
        throw std::runtime_error("the list could not be filled");
    return *list;
}

} // namespace

void userDataFigures(const Config& config, std::vector<Figure>& out)
{
    QTemporaryDir folder;
    userdata::UserDatabase database(userdata::UserDatabase::pathIn(folder.path()));
    if (database.open() != userdata::UserDatabase::Opened::Ready)
        throw std::runtime_error("the user database did not open: " + database.error().toStdString());
    fillHistory(database);
    userdata::History history(database);
    platform::QtMessageBoxes messages;
    platform::Services services;
    services.messages = &messages;
    // The dictionary the list's entries are checked against.
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    services.dataFolder = folder.path();
    if (!config.encz.empty())
        QFile::link(QString::fromStdString(config.encz), folder.filePath(QStringLiteral("data/EnCz.mdb")));

    std::vector<double> open;
    for (int r = 0; r < config.runs; ++r) {
        ui::words::HistoryWindow window(services, history, nullptr);
        const double start = nowMs();
        window.open();
        window.view()->repaint();
        QApplication::processEvents();
        open.push_back(nowMs() - start);
        if (window.view()->model()->rowCount() != kLooks)
            throw std::runtime_error("the History window does not show every look");
    }
    out.push_back({"History window, 10 000 looks, open", summarize(open), std::nullopt, "ms", ""});

    const qint64 list = fillList(database);
    userdata::WordLists lists(database);
    // The first opening reads the dictionary (in the program the main window
    // holds the current one already); later ones find it held.
    std::vector<double> firstOpen;
    std::vector<double> openList;
    for (int r = 0; r < config.runs; ++r) {
        ui::words::WordListWindow window(services, lists, nullptr);
        for (int again = 0; again < 2; ++again) {
            window.hide();
            const double start = nowMs();
            window.open(list);
            window.view()->repaint();
            QApplication::processEvents();
            (again == 0 ? firstOpen : openList).push_back(nowMs() - start);
        }
        if (window.view()->model()->rowCount() != kLooks)
            throw std::runtime_error("the Word lists window does not show every entry");
    }
    out.push_back({"Word lists window, 10 000 entries, first open", summarize(firstOpen), std::nullopt, "ms", ""});
    out.push_back({"Word lists window, 10 000 entries, open", summarize(openList), std::nullopt, "ms", ""});

    std::vector<double> record;
    for (int r = 0; r < config.runs; ++r) {
        const double start = nowMs();
        for (int i = 0; i < 20; ++i)
            history.record({QStringLiteral("EnCz"), QStringLiteral("word%1").arg(i * 13), QStringLiteral("slovo%1").arg(i * 13), QString()});
        record.push_back((nowMs() - start) / 20);
    }
    out.push_back({"history, one look recorded", summarize(record), std::nullopt, "ms", ""});
}

} // namespace bench
