#pragma once
// The user's named word lists: entries kept by their dictionary and texts,
// "My words" (named in the interface language when it is first made) the
// one that the add command fills. An entry is in a list at most once.

#include "userdata/EntryKey.h"

#include <optional>
#include <vector>

namespace userdata {

class UserDatabase;

struct WordList {
    qint64 id = 0;
    QString name;
    int size = 0;
};

struct ListEntry {
    EntryKey key;
    qint64 added = 0; // seconds since the epoch
};

class WordLists {
public:
    explicit WordLists(UserDatabase& database);

    // Every list, in the order they were made.
    std::vector<WordList> lists() const;
    std::optional<WordList> list(qint64 id) const;
    // A new list; nothing when the name is blank or taken.
    std::optional<qint64> create(const QString& name);
    bool rename(qint64 id, const QString& name);
    // The list and what it holds (the entries stay in other lists).
    bool removeList(qint64 id);

    // The list the add command fills: made, named defaultName, when there is
    // none (or it was removed); a list of that name already there is taken.
    std::optional<qint64> defaultList(const QString& defaultName);

    // Puts key into the list (nothing when it is there already).
    bool add(qint64 list, const EntryKey& key);
    bool remove(qint64 list, const EntryKey& key);
    // From one list to another in one step (also when it is in both).
    bool move(qint64 from, qint64 to, const EntryKey& key);
    bool contains(qint64 list, const EntryKey& key) const;
    // The list's entries, the oldest first.
    std::vector<ListEntry> entries(qint64 list) const;

private:
    UserDatabase& database_;
};

} // namespace userdata
