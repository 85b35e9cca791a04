#include "settings/ProfileFile.h"

#include "platform/AnsiText.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace settings {
namespace {

// One line of the file as stored, with its own line end kept apart.
struct Line {
    QByteArray body;
    QByteArray end;
};

std::vector<Line> splitLines(const QByteArray& bytes)
{
    std::vector<Line> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype stop = pos;
        while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        Line line{bytes.mid(pos, stop - pos), {}};
        if (stop < bytes.size()) {
            const qsizetype endLength =
                (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
            line.end = bytes.mid(stop, endLength);
            stop += endLength;
        }
        lines.push_back(std::move(line));
        pos = stop;
    }
    return lines;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

// The section's name when the line is a section heading.
std::optional<QString> sectionName(const QString& line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimBlanks(t.mid(1, close - 1));
}

struct KeyLine {
    QString name;
    QString value;
    qsizetype equalsAt = 0; // byte offset of "=" in the stored line
};

std::optional<KeyLine> keyLine(const QByteArray& body)
{
    const qsizetype eq = body.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QString line = platform::fromWindows1250(body);
    KeyLine k{trimBlanks(line.left(eq)), trimBlanks(line.mid(eq + 1)), eq};
    // A value in matching quotes is given without them.
    if (k.value.size() >= 2 && (k.value.front() == u'"' || k.value.front() == u'\'')
        && k.value.back() == k.value.front())
        k.value = k.value.mid(1, k.value.size() - 2);
    return k;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key lives in the parsed file.
struct Found {
    std::optional<std::size_t> section; // index of the section heading
    std::optional<std::size_t> key;     // index of the key's line
    std::size_t sectionLastEntry = 0;   // last non-empty line of the section
};

Found find(const std::vector<Line>& lines, const QString& section, const QString& key)
{
    Found f;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString text = platform::fromWindows1250(lines[i].body);
        if (const auto name = sectionName(text)) {
            if (inside)
                break; // only the first section of that name counts
            if (sameName(*name, section)) {
                inside = true;
                f.section = i;
                f.sectionLastEntry = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimBlanks(text).isEmpty())
            f.sectionLastEntry = i;
        if (const auto k = keyLine(lines[i].body); k && sameName(k->name, key)) {
            f.key = i;
            break;
        }
    }
    return f;
}

std::optional<QByteArray> readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Replaces the key's value in the parsed file, or adds the key (and its
// section) when absent.
void setKey(std::vector<Line>& lines, const QString& section, const QString& key, const QString& value,
            const QByteArray& newline)
{
    const QByteArray encodedValue = platform::toWindows1250(value);
    const QByteArray newKeyLine = platform::toWindows1250(key) + '=' + encodedValue;
    const Found f = find(lines, section, key);
    if (f.key) {
        Line& line = lines[*f.key];
        line.body = line.body.left(keyLine(line.body)->equalsAt + 1) + encodedValue;
        return;
    }
    if (!lines.empty() && lines.back().end.isEmpty())
        lines.back().end = newline;
    if (f.section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(f.sectionLastEntry + 1), Line{newKeyLine, newline});
    } else {
        lines.push_back(Line{'[' + platform::toWindows1250(section) + ']', newline});
        lines.push_back(Line{newKeyLine, newline});
    }
}

} // namespace

QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue)
{
    const auto bytes = readAll(path);
    if (!bytes)
        return defaultValue.left(kMaxValueLength);
    const std::vector<Line> lines = splitLines(*bytes);
    const Found f = find(lines, section, key);
    if (!f.key)
        return defaultValue.left(kMaxValueLength);
    return keyLine(lines[*f.key].body)->value.left(kMaxValueLength);
}

bool writeProfileStrings(const QString& path, const QString& section, const std::vector<ProfileEntry>& entries)
{
    std::vector<Line> lines;
    if (QFile::exists(path)) {
        const auto bytes = readAll(path);
        if (!bytes)
            return false; // never replace a file that could not be read
        lines = splitLines(*bytes);
    }
    // New lines take the file's own line end; a new file gets CR LF.
    QByteArray newline = "\r\n";
    if (!lines.empty() && !lines.front().end.isEmpty())
        newline = lines.front().end;

    for (const ProfileEntry& entry : entries)
        setKey(lines, section, entry.key, entry.value, newline);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const Line& line : lines) {
        out.write(line.body);
        out.write(line.end);
    }
    return out.commit();
}

bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value)
{
    return writeProfileStrings(path, section, {ProfileEntry{key, value}});
}

} // namespace settings
