/*
 * Turns a list's entries into UTF-8 bytes in two export formats, a tab-separated deck text with
 * header lines and a CSV table, and names sound files for entries. Helpers fit each text to its
 * place: escaped HTML with line breaks as <br>, header values on a single line, and CSV fields
 * quoted only where needed.
 */
#include "userdata/ListExport.h"

#include <QCryptographicHash>
#include <QSet>

namespace userdata {
namespace {

// A field of Anki's HTML: the text's own markup characters escaped, no tab
// (the separator) and no line break (the end of a note) left raw.
QString html(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // CR LF is replaced before lone CR and LF, so a Windows line break becomes one <br>, not two.
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    out.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return out;
}

// A header value on one line.
QString oneLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return out.trimmed();
}

QString csvField(const QString& text)
{
    // A field is quoted only if it holds a comma, a quote, CR or LF, and inner quotes are doubled.
    // For example, say "hi", you becomes "say ""hi"", you".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray ankiText(const std::vector<ExportEntry>& entries, const QString& deck)
{
    // Tags: the program's and each dictionary's code (no blanks in a tag).
    QStringList tags{QStringLiteral("lexara")};
    for (const ExportEntry& e : entries) {
        // Codes become tags in the order they first appear, with blanks turned to underscores and
        // each code added once.
        const QString code = oneLine(e.key.dictionary).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (!code.isEmpty() && !tags.contains(code))
            tags.append(code);
    }
    QString out;
    out += QStringLiteral("#separator:tab\n");
    out += QStringLiteral("#html:true\n");
    out += QStringLiteral("#deck:") + oneLine(deck) + QLatin1Char('\n');
    out += QStringLiteral("#notetype:Basic\n");
    out += QStringLiteral("#tags:") + tags.join(QLatin1Char(' ')) + QLatin1Char('\n');
    for (const ExportEntry& e : entries) {
        QString front = html(e.key.foreign);
        // A sound goes on the front after the word, in the [sound:name] form.
        if (!e.sound.isEmpty())
            front += QStringLiteral(" [sound:") + e.sound + QLatin1Char(']');
        QString back = html(e.key.czech);
        if (!e.key.note.isEmpty())
            back += QStringLiteral("<br><i>") + html(e.key.note) + QStringLiteral("</i>");
        out += front + QLatin1Char('\t') + back + QLatin1Char('\n');
    }
    return out.toUtf8();
}

QByteArray csvText(const std::vector<ExportEntry>& entries)
{
    QString out = QStringLiteral("foreign,czech,note,dictionary\r\n");
    for (const ExportEntry& e : entries) {
        out += csvField(e.key.foreign) + QLatin1Char(',') + csvField(e.key.czech) + QLatin1Char(',')
               + csvField(e.key.note) + QLatin1Char(',') + csvField(e.key.dictionary) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

QString soundFileName(const EntryKey& key)
{
    // SHA-1 of the dictionary code, a newline and the foreign word, cut to its first 16 hex
    // digits. The Czech text and the note do not enter the hash, so entries that share a
    // dictionary and a word share one file.
    const QByteArray hash = QCryptographicHash::hash((key.dictionary + QLatin1Char('\n') + key.foreign).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    QString code;
    for (QChar c : key.dictionary) {
        // Only the ASCII letters and digits of the code are kept, so a code with blanks or accents
        // still yields a plain name.
        if (c.isLetterOrNumber() && c.unicode() < 128)
            code += c;
    }
    return QStringLiteral("lexara-%1-%2.wav").arg(code, QString::fromLatin1(hash));
}

} // namespace userdata
