// libFuzzer target over StarDict dictionaries: the input is the .ifo text,
// the .idx and the .dict, cut apart by the separator "#--#". An index that
// begins with the gzip magic is written as .idx.gz; the data file may be
// plain, dictzip or gzip. The files are written into a scratch folder and
// imported as a file from outside would be. An ImportError is the expected
// answer to malformed input; anything else is a finding.
#include "FuzzFiles.h"

#include "dictionary/import/StardictReader.h"

using namespace lexara::import;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzzfiles::splitInput(data, size, "#--#", 3);
    const std::string ifo = fuzzfiles::writeFile("fuzz.ifo", &parts[0]);
    const bool packed = parts[1].size() >= 2 && parts[1][0] == '\x1F' && parts[1][1] == '\x8B';
    fuzzfiles::writeFile("fuzz.idx", packed ? nullptr : &parts[1]);
    fuzzfiles::writeFile("fuzz.idx.gz", packed ? &parts[1] : nullptr);
    fuzzfiles::writeFile("fuzz.dict", &parts[2]);
    fuzzfiles::DropRows rows;
    RowFitter fitter(rows);
    try {
        readStardict(ifo, [&](Entry&& entry) { fitter(std::move(entry)); });
        fitter.finish();
    } catch (const ImportError&) {
    }
    return 0;
}
