// lexara-mdb import FILE TABLE CSVFILE: many rows in one transaction. The
// first CSV line names the columns; an unquoted empty field stores null.
#include "Command.h"
#include "text/Names.h"
#include "CsvReader.h"
#include "WriteArgs.h"
#include "jet/format/TextEncoder.h"

#include <fstream>
#include <stdexcept>

namespace lexara_mdb {
namespace {

int import(const std::vector<std::string>& args, std::ostream& out)
{
    std::ifstream in(args[2], std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + args[2]);
    CsvReader csv(in, args[2]);
    auto header = csv.next();
    if (!header)
        throw std::runtime_error(args[2] + " is empty; its first line must name the columns");
    // Column names compare without case, as the tables have them.
    for (std::size_t i = 0; i < header->size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (text::sameName((*header)[k].text, (*header)[i].text))
                throw std::runtime_error(args[2] + " line 1: the column " + (*header)[i].text +
                                         " is named twice (fields " + std::to_string(k + 1) + " and " +
                                         std::to_string(i + 1) + "); nothing was imported");

    auto db = openForWriting(args[0]);
    auto batch = db->beginBatch();
    std::size_t rows = 0;
    while (auto record = csv.next()) {
        if (record->size() == 1 && record->front().text.empty() && !record->front().quoted)
            continue; // a blank line
        if (record->size() != header->size())
            throw std::runtime_error(args[2] + " line " + std::to_string(csv.line()) + ": " +
                                     std::to_string(record->size()) + " fields where the header has " +
                                     std::to_string(header->size()) + "; nothing was imported");
        jet::writer::RowValues values;
        for (std::size_t i = 0; i < record->size(); ++i) {
            const CsvField& f = (*record)[i];
            values.push_back({(*header)[i].text,
                              f.text.empty() && !f.quoted ? std::nullopt : std::optional<std::string>(f.text)});
        }
        try {
            batch.insert(args[1], values);
        } catch (const std::exception& e) {
            throw std::runtime_error(args[2] + " line " + std::to_string(csv.line()) + ": " + e.what() +
                                     "; nothing was imported");
        }
        ++rows;
    }
    batch.commit();
    out << "imported " << rows << " rows into " << args[1] << '\n';
    return 0;
}

const Registration registration({"import", "FILE TABLE CSVFILE",
                                 "add the rows of a CSV file whose first line names the columns, all or none", 3, 3,
                                 import, true});

} // namespace
} // namespace lexara_mdb
