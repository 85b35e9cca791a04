// Index keys as Access writes them: every index of every shared database,
// Access 97 to 2019, recomputed from its rows must equal the entries Access
// stored; single keys from those entries pin the encoding of each kind; a
// changed row or an unknown sort order is reported as such.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Check.h"
#include "Fixture.h"
#include "jet/format/DecimalText.h"
#include "jet/index/GeneralSortOrder.h"
#include "jet/index/IndexKey.h"
#include "jet/read/IndexVerifier.h"

namespace {

using Key = std::vector<std::uint8_t>;

Key hexKey(const std::string& hex)
{
    Key out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string hexOf(const Key& k)
{
    std::string out;
    char buf[4];
    for (auto b : k) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    return out;
}

const jet::Column* columnOf(const jet::TableDef& t, std::uint16_t number)
{
    for (const auto& c : t.columns)
        if (c.number == number)
            return &c;
    return nullptr;
}

TEST(every_index_of_every_shared_database_is_consistent)
{
    std::vector<std::string> files = fixture::allMdbFiles();
    const auto accdb = fixture::allAccdbFiles();
    files.insert(files.end(), accdb.begin(), accdb.end());
    std::map<std::string, int> proven; // kind of key column: consistent indexes holding one
    int consistent = 0;
    for (const auto& file : files) {
        auto db = jet::Database::open(file);
        for (const auto& entry : db.catalog()) {
            if (!entry.isTable())
                continue;
            const jet::TableDef t = db.tableDefAt(entry.tableDefPage(), entry.name);
            const auto verdicts = jet::verifyIndexes(db, t);
            for (std::size_t i = 0; i < verdicts.size(); ++i) {
                const auto& v = verdicts[i];
                if (v.state != jet::IndexVerdict::State::Consistent) {
                    check::fail(file.c_str(), 0, v.table + ": " + v.index + ": " + v.detail);
                    continue;
                }
                ++consistent;
                for (const auto& ic : t.realIndexes[i].columns) {
                    const jet::Column* c = columnOf(t, ic.column);
                    std::string kind = jet::columnTypeName(c->type);
                    if (jet::isTextual(c->type))
                        kind += db.format().wide ? (c->sortOrderVersion ? " (Access 2010 order)" : " (Jet 4 order)")
                                                 : " (Jet 3 order)";
                    ++proven[kind + (ic.ascending ? "" : " descending")];
                }
                if (t.realIndexes[i].columns.size() > 1)
                    ++proven["several columns"];
            }
        }
    }
    std::cerr << consistent << " indexes consistent; key kinds proven (indexes):\n";
    for (const auto& [kind, n] : proven)
        std::cerr << "  " << kind << ": " << n << '\n';
    for (const char* kind : {"Text (Jet 3 order)", "Text (Jet 3 order) descending", "Text (Jet 4 order)",
                             "Byte", "Integer", "Long Integer", "Currency", "Single", "Double", "Date/Time",
                             "Yes/No", "Replication ID", "Replication ID descending", "Date/Time Extended",
                             "Date/Time Extended descending", "several columns"})
        CHECK(proven.count(kind) == 1);
}

// The shared Access-made files beside the repository (../shared), where they
// are at hand: every index consistent.
TEST(every_index_of_every_file_beside_the_repository_is_consistent)
{
    const std::filesystem::path shared = std::filesystem::path(LEXARA_TESTDATA_DIR) / "../../../shared/testdata";
    if (!std::filesystem::exists(shared))
        return;
    int consistent = 0;
    for (const char* folder : {"mdb", "accdb"}) {
        if (!std::filesystem::exists(shared / folder))
            continue;
        for (const auto& file : std::filesystem::directory_iterator(shared / folder)) {
            auto db = jet::Database::open(file.path().string());
            for (const auto& v : jet::verifyIndexes(db)) {
                if (v.state == jet::IndexVerdict::State::Inconsistent)
                    check::fail(file.path().c_str(), 0, v.table + ": " + v.index + ": " + v.detail);
                consistent += v.state == jet::IndexVerdict::State::Consistent;
            }
        }
    }
    std::cerr << consistent << " indexes of the shared files consistent\n";
}

// Keys copied from entries Access wrote (the row pointer left off).
TEST(text_keys_are_the_bytes_access_wrote)
{
    struct Case {
        jet::TextOrder order;
        std::u16string text;
        bool ascending;
        const char* key; // after the flag byte
    };
    const std::vector<Case> cases{
        // Access 97: plain letters, a ligature, accents as nibbles after the text, descending inverted.
        {jet::TextOrder::Jet3General, u"AAaAA", true, "60 60 60 60 60 00"},
        {jet::TextOrder::Jet3General, u"AA\u00C6AA", true, "60 60 60 66 60 60 00"},
        {jet::TextOrder::Jet3General, u"AA\u00E9AA", true, "60 60 66 60 60 02 24 00"},
        {jet::TextOrder::Jet3General, u"AAcAA", false, "9F 9F 9D 9F 9F FF"},
        // nwind.mdb: ß counts as two plain letters before the accent of ä
        // (eleven 2 nibbles, not nine), and a NUL has the control characters' code.
        {jet::TextOrder::Jet3General, u"Plutzer Lebensmittelgro\u00DFm\u00E4rkte AG", true,
         "73 6D 78 77 7E 66 75 11 6D 66 61 66 70 76 6F 6A 77 77 66 6D 68 75 72 76 76 6F 60 75 6C 77 66 11 60 68 "
         "02 22 22 22 22 22 60"},
        {jet::TextOrder::Jet3General, std::u16string(u"Lock") + char16_t(0), true, "6D 72 62 6C 10 00"},
        // Access 2003: accents as extra bytes after 01, other scripts, case flags and unprintables.
        {jet::TextOrder::Jet4General, u"only ascii chars", true,
         "64 62 5E 76 07 4A 6B 4D 59 59 07 4D 57 4A 69 6B 01 00"},
        {jet::TextOrder::Jet4General, u"\u00E4\u00E4kk\u00F6si\u00E4", true,
         "4A 4A 5C 5C 64 6B 59 4A 01 13 13 02 02 13 02 02 13 00"},
        {jet::TextOrder::Jet4General, u"\u041C\u0438\u0440", true, "79 43 79 3B 79 48 01 00"},
        {jet::TextOrder::Jet4General, u"\u6F22\u5B57\u4EEE\u540D\u4EA4\u3058\u308A\u6587", true,
         "C0 B6 AC AC A0 0D A5 47 9F BE 7F 13 7F 43 B6 F6 01 02 02 02 02 02 03 01 01 FF 02 80 FF 80 00"},
        // Trailing spaces do not count.
        {jet::TextOrder::Jet4General, u"\u041C\u0438\u0440   ", true, "79 43 79 3B 79 48 01 00"},
    };
    for (const auto& c : cases) {
        Key got;
        jet::appendTextKey(c.order, c.text, c.ascending, got);
        CHECK_EQ(hexOf(got), hexOf(hexKey(c.key)));
    }
}

TEST(a_row_whose_key_differs_from_its_entry_is_inconsistent)
{
    // Change one letter of a primary key text in the row, not in the index.
    const std::string path = fixture::mdbPath("testIndexCodesV1997.mdb");
    auto bytes = fixture::readBytes(path);
    {
        auto db = jet::Database::open(path);
        const auto at = fixture::locateField(db, "Table2", 0, "name");
        CHECK(at.length > 0);
        bytes[at.offset] = bytes[at.offset] == 'Q' ? 'R' : 'Q';
    }
    auto db = jet::Database::openMemory(bytes);
    const auto verdicts = jet::verifyIndexes(db, db.tableDef("Table2"));
    bool found = false;
    for (const auto& v : verdicts)
        if (v.index.rfind("PrimaryKey", 0) == 0) {
            found = true;
            CHECK(v.state == jet::IndexVerdict::State::Inconsistent);
            CHECK(v.detail.find("stored 7F") != std::string::npos);
            CHECK(v.detail.find(", expected 7F") != std::string::npos);
        }
    CHECK(found);
}

TEST(a_damaged_index_page_is_inconsistent)
{
    // The free-space count of the root of Table2's primary key, made wrong.
    const std::string path = fixture::mdbPath("testIndexCodesV1997.mdb");
    auto bytes = fixture::readBytes(path);
    std::uint32_t root = 0;
    {
        auto db = jet::Database::open(path);
        root = db.tableDef("Table2").realIndexes.at(1).firstPage;
    }
    bytes[std::size_t(root) * 2048 + 2] ^= 0x01;
    auto db = jet::Database::openMemory(bytes);
    const auto verdicts = jet::verifyIndexes(db, db.tableDef("Table2"));
    CHECK(verdicts.at(1).state == jet::IndexVerdict::State::Inconsistent);
    CHECK(verdicts.at(1).detail.find("bytes free") != std::string::npos);
}

TEST(a_text_index_in_another_sort_order_is_not_checked)
{
    // Give the primary key's text column the Czech order (0x0405).
    const std::string path = fixture::mdbPath("testIndexCodesV1997.mdb");
    auto bytes = fixture::readBytes(path);
    {
        auto db = jet::Database::open(path);
        const jet::TableDef t = db.tableDef("Table2");
        const jet::Column* name = t.findColumn("name");
        CHECK(name && name->entryOffset < 2048);
        fixture::put16(bytes, std::size_t(t.page) * 2048 + name->entryOffset + db.format().columnSortOrderOffset,
                       0x0405);
    }
    auto db = jet::Database::openMemory(bytes);
    const auto verdicts = jet::verifyIndexes(db, db.tableDef("Table2"));
    int notChecked = 0;
    for (const auto& v : verdicts)
        if (v.state == jet::IndexVerdict::State::NotChecked) {
            ++notChecked;
            CHECK(v.detail.find("sorts in an order not known here (sort order 0x0405") != std::string::npos);
        } else {
            CHECK(v.state == jet::IndexVerdict::State::Consistent);
        }
    CHECK_EQ(notChecked, 1);
}

// No shared Access file has an index on a Decimal column, so no key Access
// wrote pins these; what is held here is the order the keys give (and, for
// Access 2007 and later, the bytes the Jackcess project describes).
TEST(decimal_keys_order_their_values)
{
    jet::TableDef t;
    jet::Column c;
    c.name = "d";
    c.type = jet::ColumnType::Numeric;
    c.precision = 28;
    auto keyOf = [&](const std::string& text, unsigned scale, bool ascending,
                     const jet::Format& format = jet::jet4Format()) {
        c.scale = std::uint8_t(scale);
        t.columns = {c};
        jet::RealIndex ix;
        ix.columns = {jet::IndexColumn{0, ascending, std::uint8_t(ascending ? 0x01 : 0x02)}};
        std::string why;
        const auto d = jet::parseDecimal(text, 28, scale, why);
        CHECK(d.has_value());
        CHECK(jet::indexKeyProblem(format, text::CodePage::Windows1252, t, ix).empty());
        return jet::indexKey(format, text::CodePage::Windows1252, t, ix, {jet::Value(*d)});
    };
    // Values at a column's scale, ascending; keys of the same scale must sort alike.
    const std::vector<std::pair<unsigned, std::vector<const char*>>> scales = {
        {0, {"-9999999999999999999999999999", "-4294967296", "-4294967295", "-2", "-1", "0", "1", "2",
             "4294967295", "4294967296", "18446744073709551616", "9999999999999999999999999999"}},
        {4, {"-123456.7890", "-1.0000", "-0.0001", "0.0000", "0.0001", "0.5000", "1.0000", "123456.7890"}},
        {28, {"-0.9999999999999999999999999999", "-0.0000000000000000000000000001", "0",
              "0.0000000000000000000000000001", "0.9999999999999999999999999999"}},
    };
    for (const auto& [scale, values] : scales)
        for (std::size_t i = 0; i + 1 < values.size(); ++i) {
            const Key a = keyOf(values[i], scale, true), b = keyOf(values[i + 1], scale, true);
            CHECK(a.size() == 18 && a[0] == 0x7F);
            if (!(a < b))
                check::fail(__FILE__, __LINE__, std::string("ascending key of ") + values[i] + " is not below " +
                                                    values[i + 1] + ": " + hexOf(a) + "/ " + hexOf(b));
        }
    // The bytes: flag, sign byte, magnitude big-endian; negative inverted.
    CHECK(hexOf(keyOf("1", 0, true)) == "7F FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 ");
    CHECK(hexOf(keyOf("-1", 0, true)) == "7F 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FE ");
    CHECK(hexOf(keyOf("0", 0, true)) == hexOf(keyOf("-0", 0, true)));
    // Descending, as Access 2000-2003 order it: the negative values first
    // (-1, -2, ...), then the others from the largest down to zero.
    CHECK(hexOf(keyOf("1", 0, false)) == "80 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FE ");
    CHECK(hexOf(keyOf("-1", 0, false)) == "80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 ");
    const std::vector<const char*> descending = {"-1", "-2", "-4294967296", "4294967296", "2", "1", "0"};
    for (std::size_t i = 0; i + 1 < descending.size(); ++i)
        if (!(keyOf(descending[i], 0, false) < keyOf(descending[i + 1], 0, false)))
            check::fail(__FILE__, __LINE__, std::string("descending key of ") + descending[i] +
                                                " does not come before " + descending[i + 1]);
    // Access 2007 and later: ascending keys as before, descending ones in
    // true descending order (the sign byte set before the inversion).
    for (jet::Version v : {jet::Version::Ace12, jet::Version::Ace14, jet::Version::Ace17}) {
        const jet::Format& ace = jet::jet4Format(v);
        for (const char* value : {"-4294967296", "-1", "0", "1", "4294967296"})
            CHECK(keyOf(value, 0, true, ace) == keyOf(value, 0, true));
        CHECK(hexOf(keyOf("1", 0, false, ace)) == "80 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FE ");
        CHECK(hexOf(keyOf("-1", 0, false, ace)) == "80 FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 ");
        const std::vector<const char*> down = {"4294967296", "2", "1", "0", "-1", "-2", "-4294967296"};
        for (std::size_t i = 0; i + 1 < down.size(); ++i)
            if (!(keyOf(down[i], 0, false, ace) < keyOf(down[i + 1], 0, false, ace)))
                check::fail(__FILE__, __LINE__, std::string("Access 2007+ descending key of ") + down[i] +
                                                    " does not come before " + down[i + 1]);
    }
    // Access 97 has no Decimal keys.
    c.scale = 0;
    t.columns = {c};
    jet::RealIndex ix;
    ix.columns = {jet::IndexColumn{0, true, 0x01}};
    CHECK(!jet::indexKeyProblem(jet::jet3Format(), text::CodePage::Windows1252, t, ix).empty());
}

} // namespace

CHECK_MAIN()
