#pragma once
// Whether entries kept by the user are still in their dictionaries exactly
// as they were kept: an entry since changed or removed is shown marked.
// Each dictionary's table is read once for all the entries asked about (the
// one the windows hold is shared, not read again).

#include "userdata/EntryKey.h"

#include <QString>

#include <map>
#include <memory>

namespace dictionary {
struct LoadedTable;
}

namespace ui::words {

class EntryPresence {
public:
    // dataFolder holds data/<code>.mdb.
    explicit EntryPresence(QString dataFolder);
    ~EntryPresence();

    // False also when its dictionary is missing or cannot be read.
    bool present(const userdata::EntryKey& key);

private:
    const dictionary::LoadedTable* table(const QString& code);

    QString dataFolder_;
    std::map<QString, std::shared_ptr<const dictionary::LoadedTable>> tables_;
};

} // namespace ui::words
