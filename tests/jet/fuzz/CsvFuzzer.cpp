// libFuzzer target over what `lexara-mdb import` reads from a CSV file: the
// records, the header's column names compared without case, and every field
// turned into the stored cell of a column of each type that takes a value
// given as text (numbers, Yes/No, currency, dates, GUIDs, Decimals, texts
// and binary), in the Access 2000+ and the Access 97 layout.
//
// A std::runtime_error from the CSV reader (an unclosed quote) and a
// jet::Error from the encoder (a value the column cannot hold) are the
// expected answers; anything else (another exception, a crash, a sanitizer
// report, a hang) is a finding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "CsvReader.h"
#include "jet/base/Error.h"
#include "jet/os/OsFile.h"
#include "jet/storage/PageTransaction.h"
#include "jet/write/CellEncoder.h"
#include "text/Names.h"

namespace {

using jet::ColumnType;

// A table with one column of each type that is stored in the row itself
// (memo and OLE values go to pages of the file, which this target has not).
jet::TableDef makeTable()
{
    jet::TableDef table;
    table.name = "Fuzz";
    const ColumnType types[] = {ColumnType::Boolean, ColumnType::Byte,     ColumnType::Integer, ColumnType::Long,
                                ColumnType::Currency, ColumnType::Single,  ColumnType::Double,  ColumnType::DateTime,
                                ColumnType::Binary,   ColumnType::Text,    ColumnType::Guid,    ColumnType::Numeric,
                                ColumnType::BigInt,   ColumnType::ExtendedDateTime};
    std::uint16_t number = 0;
    for (ColumnType type : types) {
        jet::Column c;
        c.name = "c" + std::to_string(number);
        c.type = type;
        c.number = number++;
        c.length = type == ColumnType::Text ? 510 : type == ColumnType::Binary ? 255 : 0;
        c.precision = 18;
        c.scale = 4;
        table.columns.push_back(c);
    }
    return table;
}

struct Fixture {
    jet::TableDef table = makeTable();
    jet::writer::WriteFormat jet4;
    jet::writer::WriteFormat jet3;
    std::unique_ptr<jet::os::File> file;
    std::unique_ptr<jet::writer::PageTransaction> tx;
    std::unique_ptr<jet::writer::LongValueStore> store;

    Fixture()
    {
        jet4.version = jet::Version::Ace17; // every column type
        jet3.version = jet::Version::Jet3;
        jet3.jet4 = false;
        jet3.pageSize = 2048;
        // The store is never used: its file only has to exist.
        const char* shm = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        const std::string path = std::string(shm) + "/lexara-csv-fuzz-" + std::to_string(::getpid());
        int error = 0;
        file = jet::os::File::open(path, jet::os::File::Mode::CreateTruncate, error);
        ::unlink(path.c_str());
        if (!file)
            std::abort();
        tx = std::make_unique<jet::writer::PageTransaction>(*file, jet4.pageSize);
        store = std::make_unique<jet::writer::LongValueStore>(*tx, jet4);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fx;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    lexara_mdb::CsvReader csv(in, "fuzz.csv");
    try {
        auto header = csv.next();
        if (!header)
            return 0;
        for (std::size_t i = 0; i < header->size(); ++i)
            for (std::size_t k = 0; k < i; ++k)
                (void)text::sameName((*header)[k].text, (*header)[i].text);
        while (auto record = csv.next()) {
            for (const lexara_mdb::CsvField& field : *record) {
                const std::optional<std::string> value =
                    field.text.empty() && !field.quoted ? std::nullopt : std::optional<std::string>(field.text);
                for (const jet::Column& column : fx.table.columns)
                    for (const auto* format : {&fx.jet4, &fx.jet3}) {
                        try {
                            jet::writer::encodeCell(fx.table, column, *format, value, *fx.store);
                        } catch (const jet::Error&) {
                        }
                    }
            }
        }
    } catch (const jet::Error&) {
        throw; // from the reader it would be a finding
    } catch (const std::runtime_error&) {
    }
    return 0;
}
