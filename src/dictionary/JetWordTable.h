#pragma once
// The one place where the dictionary reaches the Access engine: reading the
// word table Slovicka into a WordIndex under the engine's shared lock, and
// the three writes, each one transaction. Engine failures come out as
// CursorError, their reason in the description.

#include "dictionary/Collation.h"
#include "dictionary/CursorError.h"
#include "dictionary/Field.h"
#include "dictionary/FileStamp.h"
#include "dictionary/WordIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dictionary::jetfile {

inline constexpr const char* kTable = "Slovicka";

struct TableRead {
    WordIndex index;
    FileStamp stamp;                   // taken under the lock, so it belongs to what was read
    std::optional<std::uint64_t> hash; // the contents' hash when the stamp is racy
};

// Every function below throws CursorError.
TableRead readWordTable(const std::string& path, Language foreignLanguage);
// The file's content hash, read under the shared lock.
std::uint64_t hashUnderLock(const std::string& path);

struct FieldValue {
    Field field;
    std::optional<std::string> value; // nullopt stores no value
};

Bookmark insertRow(const std::string& path, const std::vector<FieldValue>& values);
void updateRow(const std::string& path, Bookmark row, const std::vector<FieldValue>& values);
void removeRow(const std::string& path, Bookmark row);

} // namespace dictionary::jetfile
