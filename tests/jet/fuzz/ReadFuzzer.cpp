// libFuzzer target: opens the input as a database held in memory and reads
// every row of every table, system tables included: each cell first as the
// export writes it (straight into a buffer of the room it asked for, or
// appended as text), then the row's values. A jet::Error is the expected
// answer to damaged input; anything else (another exception, a crash, a
// sanitizer report, a hang, a text longer than its room) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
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
            std::string text;
            while (scan.next()) {
                for (std::size_t c = 0; c < def.columns.size(); ++c) {
                    const std::size_t room = scan.textRoom(c);
                    if (room == jet::RowCodec::kByValue) {
                        text.clear();
                        scan.appendText(c, text);
                        continue;
                    }
                    // A buffer of exactly the room, so that a write past it is seen.
                    const auto buffer = std::make_unique<char[]>(room);
                    const char* end = scan.writeText(c, buffer.get());
                    if (end < buffer.get() || end > buffer.get() + room)
                        std::abort();
                }
                scan.values();
            }
        }
    } catch (const jet::Error&) {
    }
    return 0;
}
