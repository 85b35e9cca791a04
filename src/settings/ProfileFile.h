#pragma once
// Reading and writing one value of an INI file the way the Windows profile
// calls do: section and key names match whatever their letter case, an absent
// file, section or key gives the caller's default, a present empty value reads
// as empty, and a value comes back cut to 255 characters. The file is 8-bit
// text in Windows-1250.

#include <QString>

#include <vector>

namespace settings {

constexpr int kMaxValueLength = 255;

QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue);

// Replaces the key's value, or adds the key (and its section) when absent.
// Every other line of the file stays byte for byte as it was. The new file is
// written beside the old one and renamed over it, so a failed write leaves the
// old file whole. Gives whether the file was written.
bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

struct ProfileEntry {
    QString key;
    QString value;
};

// Writes several keys of one section, in their order, as one replacement of
// the file: a reader, or another copy of the program writing at the same
// time, sees the file as it was before or with all of them, never a mix.
bool writeProfileStrings(const QString& path, const QString& section, const std::vector<ProfileEntry>& entries);

} // namespace settings
