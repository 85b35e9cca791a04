// The reading commands: tables, schema, export.
#include <iostream>

#include "Command.h"
#include "Csv.h"
#include "jet/read/Database.h"

namespace lexara_mdb {

namespace {

int listTables(const std::vector<std::string>& args, std::ostream& out)
{
    auto db = jet::Database::open(args[0]);
    for (const auto& name : db.tableNames())
        out << name << '\n';
    return 0;
}

std::string columnFlags(const jet::Column& c)
{
    std::string flags;
    flags += c.isFixed() ? "fixed" : "variable";
    if (c.isAutoNumber())
        flags += ",autonumber";
    if (c.isCalculated())
        flags += ",calculated";
    if (c.type == jet::ColumnType::Complex)
        flags += ",not-supported";
    // 0x40 makes a Replication ID an autonumber and 0x80 a memo a hyperlink;
    // Access 97 sets them on other columns too (0x40 on ordinary texts),
    // where they mean neither, so there they are shown as bits.
    if (c.flags & jet::kColumnAutoGuid)
        flags += c.type == jet::ColumnType::Guid ? ",auto-guid" : ",flag-0x40";
    if (c.flags & jet::kColumnHyperlink)
        flags += c.type == jet::ColumnType::Memo ? ",hyperlink" : ",flag-0x80";
    return flags;
}

int showSchema(const std::vector<std::string>& args, std::ostream& out)
{
    auto db = jet::Database::open(args[0]);
    const jet::TableDef t = db.tableDef(args[1]);
    out << "table " << t.name << " (definition page " << t.page << ", " << t.rowCount << " rows)\n";
    for (const auto& c : t.columns) {
        out << "  column " << c.name << ": " << jet::columnTypeName(c.type);
        if (c.type == jet::ColumnType::Text)
            out << '(' << (db.format().wide ? c.length / 2 : c.length) << ')';
        if (c.type == jet::ColumnType::Numeric)
            out << '(' << int(c.precision) << ',' << int(c.scale) << ')';
        out << ' ' << columnFlags(c) << '\n';
    }
    for (const auto& index : t.logicalIndexes) {
        out << "  index " << index.name;
        if (index.kind == 1)
            out << " primary-key";
        else if (index.kind == 2)
            out << " foreign-key";
        if (index.realIndex < t.realIndexes.size()) {
            const auto& real = t.realIndexes[index.realIndex];
            if (real.flags & 0x01)
                out << " unique";
            if (real.flags & 0x08)
                out << " required";
            out << " (";
            for (std::size_t i = 0; i < real.columns.size(); ++i) {
                const auto& ic = real.columns[i];
                std::string name = "#" + std::to_string(ic.column);
                for (const auto& c : t.columns)
                    if (c.number == ic.column)
                        name = c.name;
                out << (i ? ", " : "") << name << (ic.ascending ? "" : " desc");
            }
            out << ')';
        }
        out << '\n';
    }
    return 0;
}

// A complex column (attachments, multi-valued fields, a memo's history)
// holds only the key of its values in a hidden table, which is not read here.
const char* const kComplexNotSupported = "(not supported: attachments and multi-valued fields)";

int exportTable(const std::vector<std::string>& args, std::ostream& out)
{
    auto db = jet::Database::open(args[0]);
    const jet::TableDef t = db.tableDef(args[1]);
    CsvWriter csv(out);
    for (const auto& c : t.columns)
        csv.field(c.name);
    csv.endLine();
    db.walkRows(t, [&](jet::RowScanner& row) {
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].type == jet::ColumnType::Complex)
                csv.field(kComplexNotSupported);
            else if (const std::size_t room = row.textRoom(i); room != jet::RowCodec::kByValue)
                csv.fieldAt(room, [&](char* p) { return row.writeText(i, p); });
            else
                csv.fieldFrom([&](std::string& out) { row.appendText(i, out); });
        }
        csv.endLine();
    });
    csv.flush();
    return 0;
}

const Registration tables{{"tables", "FILE", "lists the user tables, one a line", 1, 1, listTables}};
const Registration schema{{"schema", "FILE TABLE", "shows the columns and indexes of a table", 2, 2, showSchema}};
const Registration exporter{
    {"export", "FILE TABLE", "writes every row of a table as CSV (UTF-8, with a header line)", 2, 2, exportTable}};

} // namespace

} // namespace lexara_mdb
