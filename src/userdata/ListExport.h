#pragma once
// A word list written out: as Anki's text format, which Anki imports as it
// is (header lines for the separator, HTML, deck, note type and tags; each
// note's front the foreign word with its sound, its back the Czech word with
// the note below it), and as CSV (RFC 4180: a heading line, quotes where
// needed, CR LF).

#include "userdata/EntryKey.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace userdata {

struct ExportEntry {
    EntryKey key;
    QString sound; // the name of its sound file, or empty
};

QByteArray ankiText(const std::vector<ExportEntry>& entries, const QString& deck);
QByteArray csvText(const std::vector<ExportEntry>& entries);

// The sound file's name for an entry's foreign word: made of the dictionary
// and a hash of the word, so any word gives a safe name, the same each time.
QString soundFileName(const EntryKey& key);

} // namespace userdata
