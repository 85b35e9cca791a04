#pragma once
// The one place where the dictionary reaches the Access engine: reading the
// word table Slovicka into a WordIndex under the engine's shared lock, and
// the three writes, each one transaction. Engine failures come out as
// CursorError, their reason in the description.

#include "dictionary/search/Collation.h"
#include "dictionary/store/CursorError.h"
#include "dictionary/Field.h"
#include "dictionary/store/FileStamp.h"
#include "dictionary/search/WordIndex.h"

#include <array>
#include <chrono>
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

// How long a window waits for a file that another program holds locked
// before the open, read or write fails as Busy: short, so that the window's
// event loop never stalls on a lock (it tries again later instead).
inline constexpr std::chrono::milliseconds kWindowLockWait{150};
// Puts that bound on every lock this process takes from now on.
void useWindowLockWait();

// The three fields of a row as a cursor shows them (nullopt: no value).
using RowTexts = std::array<std::optional<std::string>, kFieldCount>;

// Before a write through a cursor: throws CursorError ChangedElsewhere
// unless the file is still the one that was read (the same device and
// inode as `read`) and the row still holds `shown`.
void checkShownRow(const std::string& path, const FileStamp& read, Bookmark row, const RowTexts& shown);

struct FieldValue {
    Field field;
    std::optional<std::string> value; // nullopt stores no value
};

Bookmark insertRow(const std::string& path, const std::vector<FieldValue>& values);
void updateRow(const std::string& path, Bookmark row, const std::vector<FieldValue>& values);
void removeRow(const std::string& path, Bookmark row);

} // namespace dictionary::jetfile
