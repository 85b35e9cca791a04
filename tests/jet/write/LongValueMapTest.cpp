// Long values go to their own column's pages: in a Jet 4 table each memo or
// OLE column has its own map of long-value pages, and a value written to one
// column must be on a page its column's map lists, never on another's.
#include <fcntl.h>
#include <set>
#include <unistd.h>

#include "Check.h"
#include "WriteFixture.h"
#include "jet/read/Database.h"
#include "jet/create/DatabaseCreator.h"
#include "jet/base/LittleEndian.h"
#include "jet/os/OsFile.h"
#include "jet/storage/PageTransaction.h"
#include "jet/format/RowImage.h"
#include "jet/format/RowSlots.h"
#include "jet/format/TableDefWriter.h"
#include "jet/write/LiveRows.h"
#include "jet/format/UsageMapWriter.h"
#include "jet/write/WritableDatabase.h"

namespace {

using namespace jet::writer;

TEST(eachMemoColumnKeepsItsOwnPages)
{
    const std::string path = wfix::scratchDir() + "/two-memos.mdb";
    // The columns fall at indexes 0 to 3, so the two memo columns First and Second are columns 2
    // and 3, as the loop over the maps below expects.
    createDatabase(path, {"Notes",
                          {NewColumn{"ID", jet::ColumnType::Long, 0, true}, NewColumn{"Word", jet::ColumnType::Text, 50, false},
                           NewColumn{"First", jet::ColumnType::Memo, 0, false}, NewColumn{"Second", jet::ColumnType::Memo, 0, false}}});
    // The 9000-byte value is more than twice a 4096-byte page, so it has to be stored as a chain
    // of rows across several pages.
    const std::string first(900, 'a'), second(1100, 'b'), chain(9000, 'c');
    {
        auto db = WritableDatabase::open(path);
        // The first row goes in by a single insert and the other two in one batch, so both ways of
        // writing long values are covered. The second row swaps the values, so each column holds
        // both the 900-byte and the 1100-byte value.
        db->insert("Notes", {{"Word", "one"}, {"First", first}, {"Second", second}});
        auto batch = db->beginBatch();
        batch.insert("Notes", {{"Word", "two"}, {"First", second}, {"Second", first}});
        batch.insert("Notes", {{"Word", "three"}, {"First", chain}, {"Second", chain}}); // chains over pages
        batch.commit();
    }

    auto e = wfix::mdbExport(path, "Notes");
    CHECK(e.ok);
    // The export has a header line and then the three rows.
    CHECK_EQ(e.lines.size(), std::size_t(4));
    CHECK_EQ(e.lines.at(1), "1,\"one\",\"" + first + "\",\"" + second + "\"");
    CHECK_EQ(e.lines.at(2), "2,\"two\",\"" + second + "\",\"" + first + "\"");
    CHECK_EQ(e.lines.at(3), "3,\"three\",\"" + chain + "\",\"" + chain + "\"");

    // Read the maps and follow every value's rows.
    int openError = 0;
    auto file = jet::os::File::open(path, jet::os::File::Mode::Read, openError);
    CHECK(file != nullptr);
    PageTransaction tx(*file, 4096);
    WriteFormat f;
    jet::TableDef t = readTable(tx, f, jet::Database::open(path).tableDef("Notes").page);
    std::vector<std::set<std::uint32_t>> maps;
    // The map is read for each memo column, and every page it lists is collected into a set. Each
    // map must exist and list at least one page.
    for (std::size_t c : {2u, 3u}) {
        CHECK(t.columns[c].longValueMap.has_value());
        auto pages = UsageMap(tx, f, *t.columns[c].longValueMap).pages();
        maps.emplace_back(pages.begin(), pages.end());
        CHECK(!maps.back().empty());
    }
    // No page may appear in both maps: a page listed for First must not be listed for Second.
    for (std::uint32_t p : maps[0])
        CHECK(maps[1].count(p) == 0);
    int values = 0;
    forEachRow(tx, f, t, [&](const LiveRow& row) {
        auto cells = splitRow(t, f, row.bytes);
        for (std::size_t k = 0; k < 2; ++k) {
            const auto& field = cells[2 + k].bytes;
            // Bytes 4 to 7 of the memo field point to the value's first row. When bit 0x40000000
            // of the first word is clear, that row is one link of a chain.
            jet::RowId at = jet::rowIdFromPointer(jet::writer::bytes::get32(&field[4]));
            const bool chained = !(jet::writer::bytes::get32(&field[0]) & 0x40000000u);
            // Every row of the value, the links of a chain included.
            for (int hop = 0; at.page != 0 && hop < 10; ++hop) {
                if (maps[k].count(at.page) == 0)
                    check::fail(__FILE__, __LINE__, "a value of " + t.columns[2 + k].name + " lies on page " +
                                                        std::to_string(at.page) + ", which its map does not list");
                if (!chained)
                    break;
                // The first four bytes of each chained row point to the next row, or to page 0 at
                // the end of the chain.
                const auto lv = datapage::slot(tx.read(at.page), f, at.row).bytes;
                at = jet::rowIdFromPointer(jet::writer::bytes::get32(lv.data()));
            }
            ++values;
        }
        return true;
    });
    // Three rows with two memo fields each give six values.
    CHECK_EQ(values, 6);
}

} // namespace

CHECK_MAIN()
