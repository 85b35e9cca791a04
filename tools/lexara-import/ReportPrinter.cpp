/*
 * Writes an import's report as text. printDetails puts each skipped and each cut entry on its own
 * line with its place, its shortened headword and the reason, and printSummary writes one line of
 * totals. That line adds the already-present count and whether the file was made only when the
 * import went into a database.
 */
#include "ReportPrinter.h"

#include "dictionary/import/Utf8Text.h"

using lexara::import::shortenedForReport;

void printDetails(std::ostream& out, const lexara::import::ImportReport& report) {
    // A word of the input may be of any length; a report line shows its start.
    for (const auto& n : report.skipped)
        out << "skipped: " << n.where << ": \"" << shortenedForReport(n.headword) << "\": " << n.reason << "\n";
    for (const auto& n : report.cut)
        out << "cut: " << n.where << ": \"" << shortenedForReport(n.headword) << "\": " << n.reason << "\n";
}

void printSummary(std::ostream& out, const std::string& input, const std::string& output,
                  const lexara::import::ImportReport& report, bool toDatabase) {
    out << input << " -> " << output << ": " << report.entriesRead << " entries read, " << report.rowsWritten
        << " rows written, " << report.skipped.size() << " entries skipped, " << report.textsCut << " texts cut, "
        << report.duplicatesLeftOut << " repeated rows left out";
    // A tab-separated dump has no dictionary to compare against, so these parts appear only for a
    // database import.
    if (toDatabase)
        out << ", " << report.alreadyPresent << " rows already in the dictionary left out";
    out << "; " << (report.headerTaken ? "the first line was taken as the column names" : "no header line");
    if (toDatabase)
        out << "; " << (report.created ? "the file was made by this import" : "the rows were added to the existing file");
    out << "\n";
}
