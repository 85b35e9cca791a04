#include "userdata/Schema.h"

namespace userdata {

std::vector<const char*> schemaSteps(int toVersion)
{
    switch (toVersion) {
    case 1:
        return {
            // An entry by its dictionary and its three texts.
            "CREATE TABLE IF NOT EXISTS entry ("
            " id INTEGER PRIMARY KEY,"
            " dictionary TEXT NOT NULL, foreign_word TEXT NOT NULL, czech TEXT NOT NULL, note TEXT NOT NULL,"
            " UNIQUE (dictionary, foreign_word, czech, note))",
            // How often and when last the user looked at an entry.
            "CREATE TABLE IF NOT EXISTS history ("
            " entry_id INTEGER PRIMARY KEY REFERENCES entry(id) ON DELETE CASCADE,"
            " count INTEGER NOT NULL, last_seen INTEGER NOT NULL)",
            "CREATE INDEX IF NOT EXISTS history_by_time ON history (last_seen)",
            // Named word lists and what they hold.
            "CREATE TABLE IF NOT EXISTS word_list ("
            " id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, created INTEGER NOT NULL)",
            "CREATE TABLE IF NOT EXISTS list_entry ("
            " list_id INTEGER NOT NULL REFERENCES word_list(id) ON DELETE CASCADE,"
            " entry_id INTEGER NOT NULL REFERENCES entry(id) ON DELETE CASCADE,"
            " added INTEGER NOT NULL, PRIMARY KEY (list_id, entry_id))",
            // The review schedule of an entry (SM-2).
            "CREATE TABLE IF NOT EXISTS review ("
            " entry_id INTEGER PRIMARY KEY REFERENCES entry(id) ON DELETE CASCADE,"
            " repetitions INTEGER NOT NULL, interval_days INTEGER NOT NULL,"
            " ease REAL NOT NULL, due INTEGER NOT NULL)",
            // Small choices of the user's (keys and values as text).
            "CREATE TABLE IF NOT EXISTS setting (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
        };
    default:
        return {};
    }
}

} // namespace userdata
