#pragma once
// Looks up one text by its identifier in a language file.

#include "lang/TextId.h"

#include <QString>

namespace platform {
class MessageBoxes;
}

namespace lang {

// The text of the last line whose identifier is id; "??????" when that line
// has no text; empty when no line matches, when the file cannot be opened, or
// when the scan stops at a malformed line before any match. The whole file is
// read on every call. relativePath is taken from appFolder ("lang/English.abc").
// When the file is not there, shows the fixed missing-file message (in Czech
// only when currentLanguage is exactly "Czech") and gives the empty text.
QString loadText(platform::MessageBoxes& messages, const QString& appFolder,
                 const QString& currentLanguage, TextId id, const QString& relativePath);

// The scan itself, over lines already read.
QString findText(const QStringList& lines, TextId id);

// The text of a line: from its sixth character on.
inline constexpr qsizetype kTextColumn = 5;
inline const QString kEmptyTextMark = QStringLiteral("??????");

} // namespace lang
