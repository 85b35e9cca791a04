// A second program on the user database, for the tests:
//   userdata_child FILE record N [KILL_WRITE KILL_STEP]
// records the entries "word 0" ... "word N-1" of EnCz into the history, one
// write each, and prints "committed I" once write I has returned. With
// KILL_WRITE and KILL_STEP the program kills itself (SIGKILL, nothing
// flushed, nothing cleaned up) at that step ("begun", "written",
// "committed") of that write.
//   userdata_child FILE same N
// records the one entry "same" N times.

#include "userdata/History.h"
#include "userdata/UserDatabase.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::string mode = argv[2];
    const int count = std::atoi(argv[3]);
    const int killWrite = argc > 5 ? std::atoi(argv[4]) : -1;
    const std::string killStep = argc > 5 ? argv[5] : "";

    userdata::UserDatabase database(path);
    if (database.open() == userdata::UserDatabase::Opened::Unavailable) {
        std::fprintf(stderr, "%s\n", qPrintable(database.error()));
        return 3;
    }
    userdata::History history(database);
    int write = -1;
    database.setStepHook([&](std::string_view step) {
        if (write == killWrite && step == killStep)
            std::raise(SIGKILL);
    });
    for (int i = 0; i < count; ++i) {
        write = i;
        const QString word = mode == "same" ? QStringLiteral("same") : QStringLiteral("word %1").arg(i);
        if (!history.record({QStringLiteral("EnCz"), word, QStringLiteral("slovo"), QString()})) {
            std::fprintf(stderr, "%s\n", qPrintable(database.error()));
            return 4;
        }
        std::printf("committed %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
