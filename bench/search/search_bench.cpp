// search-bench [ROWS [ENCZ]]: prints
//  - the opening of EnCz (ENCZ, default build/data/EnCz.mdb) in the main
//    window's cursor, from DatabaseName and Refresh to both lists filled and
//    painted, and the memory it took (resident size before and after, and
//    the index's own bytes) against the file's size;
//  - key strokes in the foreign search box of the main window, on the
//    offscreen platform, against a dictionary of ROWS (default 1 000 000)
//    made-up entries written by our engine from a fixed seed: from the key
//    event to both lists holding their new rows, painted, and the detail
//    boxes their texts; 50th and 99th percentiles by prefix length 1 to 6.
// The made-up dictionary is kept in the system's temporary folder and made
// again only when missing. Run: QT_QPA_PLATFORM=offscreen build/search-bench

#include "BenchApp.h"
#include "Stats.h"
#include "SyntheticDictionary.h"

#include "dictionary/session/RecordCursor.h"
#include "dictionary/store/WordTableStore.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/write/WritableDatabase.h"
#include "lang/Translator.h"
#include "platform/AppState.h"
#include "platform/DesktopShell.h"
#include "platform/ProcessEnd.h"
#include "platform/QtMessageBoxes.h"
#include "platform/Services.h"
#include "platform/SteadyHoldClock.h"
#include "dictionary/session/DictionarySession.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace {

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const QString encz = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LEXARA_SOURCE_DIR "/build/data/EnCz.mdb");

    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("lang"));
    QFile::copy(QStringLiteral(LEXARA_SOURCE_DIR "/resources/lang/English.abc"),
                folder.path() + QStringLiteral("/lang/English.abc"));
    platform::QtMessageBoxes messages;
    platform::DesktopShell shell;
    platform::ProcessEnd end;
    platform::SteadyHoldClock clock;
    const platform::Services services{&messages, &shell, &end, &clock, folder.path()};
    platform::AppState state;
    state.currentLanguage = QStringLiteral("English");
    lang::Translator translator(services, state);
    dictionary::DictionarySession session(services.dataFolder);
    ui::MainWindow window(services, state, translator, session);
    window.show();
    QApplication::processEvents();
    dictionary::RecordCursor& data1 = window.data1();

    // EnCz: open time and memory.
    if (QFileInfo(encz).isFile()) {
        const double fileMb = static_cast<double>(QFileInfo(encz).size()) / 1048576.0;
        const long before = residentKb();
        QElapsedTimer t;
        t.start();
        const double cpuBefore = bench::cpuMs();
        data1.setDatabaseName(encz);
        data1.setForeignLanguage(dictionary::Language::English);
        if (auto failure = data1.refresh()) {
            std::fprintf(stderr, "search-bench: %s\n", failure->description.c_str());
            return 1;
        }
        bench::paintLists(window);
        const double openMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        const double openCpuMs = bench::cpuMs() - cpuBefore;
        const long after = residentKb();
        const std::size_t indexBytes = dictionary::WordTableStore::shared()
                                           .current(encz.toStdString(), dictionary::Language::English)
                                           ->index.memoryBytes();
        std::printf("EnCz: %d rows, file %.1f MB\n", data1.rowCount(), fileMb);
        std::printf("  open (DatabaseName + Refresh to both lists painted): %.1f ms   (target < 300 ms); CPU time %.1f ms\n",
                    openMs, openCpuMs);
        std::printf("  resident memory grew by %.1f MB = %.2f x the file; index %.1f MB = %.2f x   (target < 3 x)\n",
                    (after - before) / 1024.0, (after - before) / 1024.0 / fileMb, indexBytes / 1048576.0,
                    indexBytes / 1048576.0 / fileMb);
        std::printf("  whole process resident: %.1f MB\n", after / 1024.0);
    } else {
        std::printf("EnCz: %s not found (run scripts/make-dictionaries.sh); skipped\n", qPrintable(encz));
    }

    // The made-up dictionary.
    const std::string path = bench::cachedDictionary(rows);
    {
        QElapsedTimer t;
        t.start();
        data1.setDatabaseName(QString::fromStdString(path));
        if (auto failure = data1.refresh()) {
            std::fprintf(stderr, "search-bench: %s\n", failure->description.c_str());
            return 1;
        }
        bench::paintLists(window);
        std::printf("%ld entries: open %.0f ms, file %.1f MB\n", rows, t.nsecsElapsed() / 1e6,
                    QFileInfo(QString::fromStdString(path)).size() / 1048576.0);
    }

    // Words to type: prefixes of made-up words from another seed.
    const int words = 300;
    const auto typed = bench::typeWords(window, words, 7);
    if (!typed) {
        std::fprintf(stderr, "search-bench: the window did not follow the keys\n");
        return 1;
    }
    const auto& byLength = typed->byLength;
    const auto& backspace = typed->backspace;
    std::vector<double> all;
    std::printf("key stroke to both lists and detail boxes updated and painted (ms), %d words:\n", words);
    for (int len = 1; len <= 6; ++len) {
        all.insert(all.end(), byLength[len].begin(), byLength[len].end());
        std::printf("  prefix %d letters: p50 %6.2f  p99 %6.2f  max %6.2f  (%zu keys)\n", len, bench::percentile(byLength[len], 0.5),
                    bench::percentile(byLength[len], 0.99), bench::percentile(byLength[len], 1.0), byLength[len].size());
    }
    std::printf("  all prefixes:     p50 %6.2f  p99 %6.2f   (target p99 <= 16 ms)\n", bench::percentile(all, 0.5),
                bench::percentile(all, 0.99));
    std::printf("  Backspace (every entry again): p50 %6.2f  p99 %6.2f\n", bench::percentile(backspace, 0.5),
                bench::percentile(backspace, 0.99));
    return 0;
}
