#pragma once
// The word tables read into memory, shared by every cursor on the same file
// (the main window's and the editor's), and read again only when the file
// has changed: by a cursor of this program, by another running copy of it,
// or by any other program that writes the file.

#include "dictionary/search/Collation.h"
#include "dictionary/store/FileStamp.h"
#include "dictionary/search/WordIndex.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace dictionary {

struct LoadedTable {
    std::string path;
    Language language = Language::English;
    FileStamp stamp;
    std::optional<std::uint64_t> hash; // set while the stamp is racy
    WordIndex index;
};

class WordTableStore {
public:
    static WordTableStore& shared();

    // The table of the file as it is now: held, or read anew when the file
    // changed since it was read. Throws CursorError.
    std::shared_ptr<const LoadedTable> current(const std::string& path, Language language);

    // Whether the table still matches its file: a look at the file's stamp,
    // and while that is racy a comparison of the contents. Throws CursorError
    // when the file is gone or cannot be read.
    bool upToDate(const LoadedTable& table);

private:
    std::map<std::pair<std::string, Language>, std::weak_ptr<LoadedTable>> tables_;
};

} // namespace dictionary
