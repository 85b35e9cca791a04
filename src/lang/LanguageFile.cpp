#include "lang/LanguageFile.h"

#include "platform/AnsiText.h"

#include <QFile>
#include <QFileInfo>

namespace lang {

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString decodeLanguageFile(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8ByteOrderMark))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(kUtf8ByteOrderMark.size()));
    return platform::fromWindows1250(bytes);
}

LanguageFileLines readLanguageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a file that is not there counts as missing; one that is there
        // but cannot be read (a folder, no permission) is merely unreadable.
        const bool present = QFileInfo::exists(path);
        return {present ? OpenFailure::Unreadable : OpenFailure::NotFound, {}};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    return {std::nullopt, splitTextLines(decodeLanguageFile(bytes))};
}

} // namespace lang
