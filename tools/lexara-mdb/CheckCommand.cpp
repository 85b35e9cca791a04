// check: every table's map of data pages against the pages it names, and
// every index of every table against the rows it indexes.
#include <iostream>

#include "Command.h"
#include "jet/read/Database.h"
#include "jet/read/IndexVerifier.h"
#include "jet/read/MapVerifier.h"

namespace lexara_mdb {

namespace {

const char* stateName(jet::IndexVerdict::State s)
{
    switch (s) {
    case jet::IndexVerdict::State::Consistent: return "consistent";
    case jet::IndexVerdict::State::Inconsistent: return "INCONSISTENT";
    case jet::IndexVerdict::State::NotChecked: return "not checked";
    }
    return "";
}

int checkFile(const std::vector<std::string>& args, std::ostream& out)
{
    auto db = jet::Database::open(args[0]);
    int status = 0;
    for (const auto& m : db.named([&] { return jet::verifyDataPageMaps(db); })) {
        out << m.table << ": data pages: " << (m.consistent ? "consistent" : "INCONSISTENT") << ": " << m.detail << '\n';
        if (!m.consistent)
            status = 1;
    }
    for (const auto& v : db.named([&] { return jet::verifyIndexes(db); })) {
        out << v.table << ": index " << v.index << ": " << stateName(v.state) << ": " << v.detail << '\n';
        if (v.state == jet::IndexVerdict::State::Inconsistent)
            status = 1;
    }
    return status;
}

const Registration check{Command{
    "check", "FILE",
    "checks that every page a table's map of data pages names is a data page of that table, walks every "
    "index of every table and compares its entries with the keys of the rows; "
    "exit status 1 when one is inconsistent",
    1, 1, checkFile}};

} // namespace

} // namespace lexara_mdb
