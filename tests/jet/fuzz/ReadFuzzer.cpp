// libFuzzer target: opens the input as a database held in memory and reads
// every row of every table, system tables included. A jet::Error is the
// expected answer to damaged input; anything else (another exception, a
// crash, a sanitizer report, a hang) is a finding.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jet/read/Database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        jet::Database db = jet::Database::openMemory(std::vector<std::uint8_t>(data, data + size), "fuzz-input");
        for (const auto& entry : db.catalog()) {
            if (!entry.isTable())
                continue;
            const jet::TableDef def = db.tableDefAt(entry.tableDefPage(), entry.name);
            jet::RowScanner scan = db.scan(def);
            while (scan.next())
                scan.values();
        }
    } catch (const jet::Error&) {
    }
    return 0;
}
