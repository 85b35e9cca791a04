#pragma once
// What the user looked at, each dictionary's entries with how often and when
// last; newest first. Keeping none is a choice of the user's, kept with the
// history.

#include "userdata/EntryKey.h"

#include <vector>

namespace userdata {

class UserDatabase;

struct HistoryItem {
    EntryKey key;
    int count = 0;
    qint64 lastSeen = 0; // seconds since the epoch
};

class History {
public:
    explicit History(UserDatabase& database);

    // One look more at key, now. Nothing when keeping none or for an empty
    // entry; false when the database failed.
    bool record(const EntryKey& key);
    // Newest first.
    std::vector<HistoryItem> items() const;
    bool remove(const EntryKey& key);
    bool clear();

    bool keepsNone() const;
    bool setKeepNone(bool none);

private:
    UserDatabase& database_;
};

} // namespace userdata
