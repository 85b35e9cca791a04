#include "dictionary/store/WordTableStore.h"

#include "dictionary/store/CursorError.h"
#include "dictionary/store/JetWordTable.h"

namespace dictionary {

WordTableStore& WordTableStore::shared()
{
    static WordTableStore store;
    return store;
}

bool WordTableStore::upToDate(const LoadedTable& table)
{
    const auto now = FileStamp::of(table.path);
    if (!now)
        throw CursorError{CursorError::FileNotFound, "Could not find file '" + table.path + "'."};
    if (!now->sameFile(table.stamp))
        return false;
    if (!table.stamp.racy)
        return true;
    if (jetfile::hashUnderLock(table.path) != table.hash)
        return false;
    if (!now->racy) {
        // Its last change is now long enough ago that any further change
        // shows in the stamp: no more comparing of contents.
        auto& settled = const_cast<LoadedTable&>(table);
        settled.stamp.racy = false;
        settled.hash.reset();
    }
    return true;
}

std::shared_ptr<const LoadedTable> WordTableStore::current(const std::string& path, Language language)
{
    const auto key = std::make_pair(path, language);
    if (auto it = tables_.find(key); it != tables_.end()) {
        if (auto held = it->second.lock(); held && upToDate(*held))
            return held;
    }
    jetfile::TableRead read = jetfile::readWordTable(path, language);
    auto table = std::make_shared<LoadedTable>(
        LoadedTable{path, language, read.stamp, read.hash, std::move(read.index)});
    // Forget the tables no cursor holds any more.
    std::erase_if(tables_, [](const auto& entry) { return entry.second.expired(); });
    tables_[key] = table;
    return table;
}

} // namespace dictionary
