// Prints an import's report for the person who ran lexara-import.
#pragma once

#include "dictionary/import/ImportTypes.h"

#include <ostream>
#include <string>

void printDetails(std::ostream& out, const lexara::import::ImportReport& report);
void printSummary(std::ostream& out, const std::string& input, const std::string& output,
                  const lexara::import::ImportReport& report, bool toDatabase);
