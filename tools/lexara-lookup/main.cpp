// lexara-lookup: for each word, what the main window would show when it is
// typed into a search box, one line a word.
// Usage: lexara-lookup [--dictionary CODE] [--czech] [--tsv] [--data FOLDER] [WORD...]
// Without words (or with "-") the words are read from standard input, one a
// line. The dictionary defaults to the one the program opened last; FOLDER
// is the folder that holds data/ (by default the program's own).
#include "Lookup.h"

#include "dictionary/session/Catalogue.h"
#include "dictionary/forms/FormFinder.h"
#include "dictionary/session/RecordCursor.h"
#include "platform/DataFolder.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* const kUsage =
    "usage: lexara-lookup [--dictionary CODE] [--czech] [--tsv] [--data FOLDER] [WORD...]\n"
    "  --dictionary CODE  EnCz, FrCz, DeCz, ItCz, SpCz or UniCz (default: the one opened last)\n"
    "  --czech            search the Czech column instead of the foreign one\n"
    "  --tsv              Tab-separated: word, kind (found, form, begins, closest, nothing),\n"
    "                     current word, its translation, forms offered, the first form's\n"
    "                     translation, closest words\n"
    "  --data FOLDER      the folder that holds data/<CODE>.mdb\n"
    "Without words, or with -, the words are read from standard input, one a line.\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString code;
    QString dataFolder;
    bool czech = false;
    bool tsv = false;
    QStringList words;
    bool fromInput = false;
    const QStringList args = app.arguments();
    // A value is taken only when a next argument exists, so a trailing --dictionary or --data
    // falls through to "unknown option". Arguments with a single dash other than -h, such as -x,
    // count as words.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dictionary") && i + 1 < args.size())
            code = args[++i];
        else if (a == QLatin1String("--data") && i + 1 < args.size())
            dataFolder = args[++i];
        else if (a == QLatin1String("--czech"))
            czech = true;
        else if (a == QLatin1String("--tsv"))
            tsv = true;
        else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::cout << kUsage;
            return 0;
        } else if (a == QLatin1String("-"))
            fromInput = true;
        else if (a.startsWith(QLatin1String("--"))) {
            std::cerr << "lexara-lookup: unknown option " << a.toStdString() << "\n" << kUsage;
            return 2;
        } else
            words << a;
    }
    if (dataFolder.isEmpty()) {
        const QString appFolder = QCoreApplication::applicationDirPath();
        // Without --data, the folder is chosen from the program's own folder and the user data
        // folder.
        dataFolder = platform::chooseDataFolder(appFolder, platform::userDataFolder());
    }
    // Without --dictionary, the code comes from the settings read for the data folder.
    if (code.isEmpty())
        code = settings::readDatabase(dataFolder);
    // An unknown code is a usage error (exit 2); a missing or unreadable file exits 1.
    if (dictionary::catalogueRowOf(code) < 0) {
        std::cerr << "lexara-lookup: no dictionary " << code.toStdString()
                  << " (EnCz, FrCz, DeCz, ItCz, SpCz or UniCz)\n";
        return 2;
    }
    const QString path = dictionary::dictionaryPath(dataFolder, code);
    if (!QFileInfo::exists(path)) {
        std::cerr << "lexara-lookup: " << path.toStdString() << " is missing\n";
        return 1;
    }
    dictionary::RecordCursor cursor;
    cursor.setDatabaseName(path);
    cursor.setForeignLanguage(dictionary::foreignLanguageOf(code));
    cursor.setRecordSource(dictionary::RecordSource::allRows());
    // An all-rows refresh checks that the file can be read before any word is looked up.
    if (const auto failure = cursor.refresh()) {
        std::cerr << "lexara-lookup: " << path.toStdString() << " cannot be read\n";
        return 1;
    }
    const dictionary::FormFinder& forms = dictionary::FormFinder::shared();
    // Waiting here means forms are offered from the first word on.
    forms.waitUntilLoaded();

    const auto field = czech ? dictionary::Field::Czech : dictionary::Field::Universal;
    QTextStream out(stdout);
    const auto answer = [&](const QString& word) {
        // Blank words print nothing, so output lines need not match input lines one to one.
        if (word.trimmed().isEmpty())
            return;
        const lookup::Answer a = lookup::lookUp(cursor, &forms, field, word);
        out << (tsv ? lookup::tsvLine(a) : lookup::readableLine(a)) << '\n';
    };
    for (const QString& w : words)
        answer(w);
    // Standard input is read after the words given, either when no words were given or when "-"
    // was among the arguments.
    if (words.isEmpty() || fromInput) {
        std::string line;
        while (std::getline(std::cin, line))
            answer(QString::fromStdString(line));
    }
    // Writes out everything still buffered in out before the program returns.
    out.flush();
    return 0;
}
