#pragma once
// The figures of the benchmark, each group in its own file. Each adds its
// lines to the table; a group whose data is missing says so on standard
// error and adds nothing.

#include "Report.h"

#include <string>
#include <vector>

namespace bench {

struct Config {
    bool quick = false;
    int runs = 5;                  // repetitions of each figure
    std::vector<long> sizes;       // made-up dictionaries: 150 000, and 1 000 000 unless quick
    std::string encz;              // empty when EnCz is missing
    std::string self;              // this program, for its child modes
    std::string lexaraMdb;         // our command-line reader
};

std::string rowsLabel(long rows); // "150k", "1M"

// 1. Open a dictionary and read every row: lexara-mdb export beside mdb-export.
void readFigures(const Config& config, std::vector<Figure>& out);
// 2. Prefix queries: the record cursor's Refresh beside SQLite.
void queryFigures(const Config& config, std::vector<Figure>& out);
// 3. Key strokes in the main window, offscreen.
void keyStrokeFigures(const Config& config, std::vector<Figure>& out);
// The closest words offered for a search that finds nothing.
void suggestionFigures(const Config& config, std::vector<Figure>& out);
// 4 and 5. Start to the filled main window, and peak resident memory.
void startFigures(const Config& config, std::vector<Figure>& out);
// 6. Single-row updates and a bulk import, beside SQLite.
void writeFigures(const Config& config, std::vector<Figure>& out);

// What the user keeps: the History window over 10 000 looks, one look recorded.
void userDataFigures(const Config& config, std::vector<Figure>& out);

// The child mode behind figures 4 and 5: starts the program over
// DICTIONARY, and once both lists are filled prints the steady clock's
// milliseconds. Gives the exit status.
int startChild(const std::string& dictionary);

} // namespace bench
