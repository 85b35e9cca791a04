// lexara-import: reads a word list (dictd, StarDict or tab-separated text)
// and writes its rows into a dictionary file's table Slovicka, or with
// --dump-tsv into a tab-separated file.
#include "ReportPrinter.h"
#include "dictionary/import/DatabaseImport.h"
#include "dictionary/import/Importer.h"
#include "dictionary/import/JetTableWriter.h"
#include "jet/Jet.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace lexara::import;

// Printed for --help, and after an unknown option or a wrong number of paths.
const char* const kUsage =
    "usage: lexara-import [--new | --rebuild] [--wait SECONDS] [--format dictd|stardict|tsv]\n"
    "                     [--report FILE] [--quiet] <input> <database.mdb>\n"
    "       lexara-import --dump-tsv [--format ...] <input> <output.tsv | ->\n"
    "\n"
    "Reads a dictd dictionary (.index with .dict or .dict.dz), a StarDict dictionary\n"
    "(.ifo with .idx or .idx.gz and .dict or .dict.dz) or a tab-separated UTF-8 list\n"
    "(foreign word, Czech, optional note; a first line Universal, Czech, Note names\n"
    "the columns) and adds one row for each foreign word and Czech translation to the\n"
    "table Slovicka. Rows the dictionary already holds (same foreign word, Czech and\n"
    "note) are left out and counted. A database that does not exist is an error, or is\n"
    "made with --new; --rebuild makes the file anew. A failed import leaves the\n"
    "database as it was. --wait: how long to wait for a dictionary that another\n"
    "program is writing (default 10 seconds), then fail.\n";

// A row sink that writes universal, Czech and note separated by tabs, one line per row.
class TsvFileSink : public RowSink {
public:
    explicit TsvFileSink(std::ostream& out) : out_(out) {}
    void add(const Row& row) override { out_ << row.universal << '\t' << row.czech << '\t' << row.note << '\n'; }

private:
    // The sink does not own the stream, so the stream must outlive it.
    std::ostream& out_;
};

constexpr double kDefaultWaitSeconds = 10;

// A number of seconds from 0 to a day, or nothing.
std::optional<double> parseSeconds(const std::string& text) {
    // Only digits and dots get through, so signs, exponents, spaces and words such as "inf" are
    // refused before strtod sees them.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod must use the whole text, and the value must lie from 0 to 86400 seconds (one day).
    // For example "1.2.3" stops at the second dot, so it is refused.
    if (end != text.c_str() + text.size() || !(value >= 0) || value > 86400)
        return std::nullopt;
    return value;
}

struct Arguments {
    bool rebuild = false;
    bool createNew = false;
    double waitSeconds = kDefaultWaitSeconds;
    bool dumpTsv = false;
    bool quiet = false;
    std::string format;
    std::string reportPath;
    std::vector<std::string> positional;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
    // Options may come in any order and between the paths. --wait, --format and --report take the
    // next argument only if there is one; as the last argument they fall through to "unknown
    // option".
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rebuild") {
            args.rebuild = true;
        } else if (a == "--new") {
            args.createNew = true;
        } else if (a == "--wait" && i + 1 < argc) {
            const auto seconds = parseSeconds(argv[++i]);
            if (!seconds) {
                std::cerr << "lexara-import: --wait takes a number of seconds from 0 to 86400, not " << argv[i] << "\n";
                return false;
            }
            args.waitSeconds = *seconds;
        } else if (a == "--dump-tsv") {
            args.dumpTsv = true;
        } else if (a == "--quiet") {
            args.quiet = true;
        } else if ((a == "--format" || a == "--report") && i + 1 < argc) {
            (a == "--format" ? args.format : args.reportPath) = argv[++i];
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            // Help exits at once, whatever the later arguments are.
            std::exit(0);
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            std::cerr << "lexara-import: unknown option " << a << "\n" << kUsage;
            return false;
        } else {
            args.positional.push_back(a);
        }
    }
    if (args.rebuild && args.createNew) {
        std::cerr << "lexara-import: give --new or --rebuild, not both\n";
        return false;
    }
    // Exactly two paths must remain: the input and the output.
    if (args.positional.size() != 2) {
        std::cerr << kUsage;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args))
        return 2;
    const std::string& input = args.positional[0];
    const std::string& output = args.positional[1];
    // An explicit --format wins; otherwise the format is guessed from the input.
    std::optional<Format> format = args.format.empty() ? guessFormat(input) : parseFormat(args.format);
    if (!format) {
        std::cerr << "lexara-import: "
                  << (args.format.empty() ? "cannot tell the format of " + input + "; give --format"
                                          : "unknown format " + args.format + " (dictd, stardict or tsv)")
                  << "\n";
        return 2;
    }
    // Seconds are turned into milliseconds, rounded: 2.5 gives 2500, and 0.0004 gives 0.
    jet::setLockWait(std::chrono::milliseconds(static_cast<long long>(args.waitSeconds * 1000 + 0.5)));
    try {
        ImportReport report;
        if (args.dumpTsv) {
            if (output == "-") {
                TsvFileSink sink(std::cout);
                report = runImport(input, *format, sink);
            } else {
                std::ofstream out(output, std::ios::binary | std::ios::trunc);
                if (!out)
                    throw ImportError(output, "", "cannot write the file");
                TsvFileSink sink(out);
                report = runImport(input, *format, sink);
            }
        } else {
            JetTableWriter writer;
            // --new and --rebuild take effect only here; with --dump-tsv they are accepted but
            // play no part.
            report = importIntoDatabase({input, *format, output, args.rebuild, args.createNew}, writer);
        }
        // When the rows go to standard output, the report goes to standard error so that it does
        // not mix with the rows.
        std::ostream& summaryOut = (args.dumpTsv && output == "-") ? std::cerr : std::cout;
        // A --report file gets the details even with --quiet, and the summary line is still
        // printed.
        if (!args.reportPath.empty()) {
            std::ofstream details(args.reportPath, std::ios::binary | std::ios::trunc);
            printDetails(details, report);
            // The stream is checked after writing. A report that could not be written is
            // mentioned, but the import, which has already finished, still counts as a success.
            if (!details)
                std::cerr << "lexara-import: cannot write the report to " << args.reportPath << "\n";
        } else if (!args.quiet) {
            printDetails(summaryOut, report);
        }
        printSummary(summaryOut, input, output, report, !args.dumpTsv);
        return 0;
    } catch (const ImportError& e) {
        std::cerr << "lexara-import: " << e.what() << "\n";
        // An error raised after the rows were committed must not claim that the file is unchanged,
        // so that message needs committed to be false.
        if (!args.dumpTsv && !e.committed)
            std::cerr << "lexara-import: nothing was written; " << output << " is as it was\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lexara-import: " << e.what() << "\n";
        // Other exceptions carry no committed flag; for a database import they are reported as
        // having left the file as it was.
        if (!args.dumpTsv)
            std::cerr << "lexara-import: nothing was written; " << output << " is as it was\n";
        return 1;
    }
}
