#pragma once
// An entry as the user's own data remembers it: by its dictionary's code and
// its three texts, never by its place in the file, so that it outlives edits,
// imports and rebuilds of the dictionary. A note that is null and one that is
// empty are the same note.

#include <QString>

namespace userdata {

struct EntryKey {
    QString dictionary; // the dictionary's code, "EnCz" ... "UniCz"
    QString foreign;
    QString czech;
    QString note;

    bool isEmpty() const { return foreign.isEmpty() && czech.isEmpty(); }
    friend bool operator==(const EntryKey&, const EntryKey&) = default;
};

} // namespace userdata
