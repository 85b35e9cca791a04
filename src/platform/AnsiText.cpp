/*
 * Converts Windows-1250 bytes to Qt strings and back, one byte per character.
 */
#include "platform/AnsiText.h"

#include "text/CodePage.h"

#include <QList>

namespace platform {

QString fromWindows1250(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(QChar(text::decodeByte(text::CodePage::Windows1250, static_cast<unsigned char>(b))));
    return out;
}

QByteArray toWindows1250(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    // UCS-4 joins a surrogate pair into one code point, so a character beyond 16 bits is encoded
    // once, as one byte.
    const QList<uint> chars = text.toUcs4();
    for (uint c : chars) {
        const auto byte = text::encodeChar(text::CodePage::Windows1250, static_cast<char32_t>(c));
        out.append(byte ? static_cast<char>(*byte) : '?');
    }
    return out;
}

} // namespace platform
