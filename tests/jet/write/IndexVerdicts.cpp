#include "IndexVerdicts.h"

#include "jet/read/Database.h"
#include "jet/index/IndexPages.h"
#include "jet/read/IndexVerifier.h"

namespace wfix {

IndexVerdicts judgeIndexes(const std::string& path)
{
    auto db = jet::Database::open(path);
    IndexVerdicts out;
    for (const auto& v : jet::verifyIndexes(db)) {
        const std::string line = v.table + ": " + v.index + ": " + v.detail;
        switch (v.state) {
        case jet::IndexVerdict::State::Consistent: ++out.consistent; break;
        case jet::IndexVerdict::State::Inconsistent: out.inconsistent.push_back(line); break;
        case jet::IndexVerdict::State::NotChecked: out.notChecked.push_back(line); break;
        }
    }
    return out;
}

std::vector<IndexSize> indexSizes(const std::string& path, const std::string& table)
{
    auto db = jet::Database::open(path);
    const jet::TableDef def = db.tableDef(table);
    std::vector<IndexSize> out;
    for (const auto& index : def.realIndexes) {
        const jet::IndexWalk walk = jet::walkIndex(db.pager(), db.format(), def, index);
        out.push_back({walk.fromRoot.size(), walk.pages});
    }
    return out;
}

} // namespace wfix
