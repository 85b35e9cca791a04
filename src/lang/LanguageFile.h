#pragma once
// The lines of a language file: 8-bit Windows-1250 text, or UTF-8 text when
// the file begins with the UTF-8 byte-order mark (which is not part of the
// first line); lines end with CR LF, a lone CR or a lone LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace lang {

// Splits decoded text into its lines; a line end after the last line adds no
// empty line.
QStringList splitTextLines(const QString& text);

inline constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// The text of a language file's bytes: UTF-8 after a leading byte-order mark,
// Windows-1250 otherwise.
QString decodeLanguageFile(const QByteArray& bytes);

enum class OpenFailure { NotFound, Unreadable };

struct LanguageFileLines {
    std::optional<OpenFailure> failure;
    QStringList lines;
};

LanguageFileLines readLanguageFile(const QString& path);

} // namespace lang
