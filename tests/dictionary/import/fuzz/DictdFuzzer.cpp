// libFuzzer target over dictd dictionaries: the input is the .index text,
// a NUL byte, then the data file (plain, dictzip or gzip: the reader tells
// them apart by their first bytes). Both are written into a scratch folder
// and imported as a file from outside would be. An ImportError is the
// expected answer to malformed input; anything else is a finding.
#include "FuzzFiles.h"

#include "dictionary/import/DictdReader.h"

using namespace lexara::import;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzzfiles::splitInput(data, size, std::string_view("\0", 1), 2);
    const std::string index = fuzzfiles::writeFile("fuzz.index", &parts[0]);
    fuzzfiles::writeFile("fuzz.dict", &parts[1]);
    fuzzfiles::DropRows rows;
    RowFitter fitter(rows);
    try {
        readDictd(index, [&](Entry&& entry) { fitter(std::move(entry)); });
        fitter.finish();
    } catch (const ImportError&) {
    }
    return 0;
}
