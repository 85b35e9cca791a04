// libFuzzer target over the tab-separated word lists: the input is the
// file's text, read and fitted to the table's columns as an import does.
// An ImportError is the expected answer to malformed input; anything else
// (another exception, a crash, a sanitizer report, a hang) is a finding.
#include "FuzzFiles.h"

#include "dictionary/import/TsvReader.h"

#include <sstream>

using namespace lexara::import;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    fuzzfiles::DropRows rows;
    RowFitter fitter(rows);
    try {
        readTsv(in, "fuzz.tsv", [&](Entry&& entry) { fitter(std::move(entry)); });
        fitter.finish();
    } catch (const ImportError&) {
    }
    return 0;
}
