// libFuzzer target over the language files: the input is a file's bytes
// (Windows-1250, or UTF-8 after a byte-order mark), decoded, cut into lines
// and searched for every text identifier in use and a few that are not, as
// the windows look their texts up. A crash, a sanitizer report or a hang is
// a finding.
#include "lang/LanguageFile.h"
#include "lang/LoadText.h"
#include "lang/TextTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = lang::splitTextLines(lang::decodeLanguageFile(bytes));
    for (const lang::TextEntry& entry : lang::textTable())
        (void)lang::findText(lines, entry.id);
    for (lang::TextId id : {lang::TextId(0), lang::TextId(-1), lang::TextId(999), lang::TextId(32767),
                            lang::TextId(-32768)})
        (void)lang::findText(lines, id);
    return 0;
}
