/*
 * Searches a table's LvProp blob for one property of one object. The blob is walked chunk by
 * chunk. Name-list chunks add to a running list of property names, and each object chunk whose
 * owner matches is scanned entry by entry for an entry whose name index points at the wanted name.
 */
#include "jet/format/ColumnProperties.h"
#include "text/Names.h"

#include <cstring>
#include <vector>

#include "jet/format/TableDef.h"
#include "jet/format/TextCodec.h"

namespace jet {
namespace {

// Reads a 2-byte byte count, then that many bytes of UTF-16LE, and moves pos past both.
std::string nameAt(ByteSpan b, std::size_t& pos)
{
    const std::size_t length = get16(b, pos);
    const std::string name = utf16leToUtf8(sub(b, pos + 2, length));
    pos += 2 + length;
    return name;
}

} // namespace

std::optional<std::vector<std::uint8_t>> findProperty(ByteSpan blob, std::string_view object,
                                                       std::string_view property)
{
    if (blob.size() < 4 || (std::memcmp(blob.data(), "MR2\0", 4) != 0 && std::memcmp(blob.data(), "KKD\0", 4) != 0))
        throw Error("a table's properties start with an unknown mark");
    // Names collect in file order, so an entry is matched only against the name chunks that come
    // before its object chunk.
    std::vector<std::string> names;
    for (std::size_t pos = 4; pos < blob.size();) {
        const std::size_t length = get32(blob, pos);
        const std::uint16_t kind = get16(blob, pos + 4);
        if (length < 6)
            throw Error("a table's properties hold a chunk of " + std::to_string(length) + " bytes");
        // The chunk excludes its 6-byte head, and pos advances by the full length, so a length
        // under 6 would not move forward; that case is refused above.
        const ByteSpan chunk = sub(blob, pos + 6, length - 6);
        pos += length;
        std::size_t at = 0;
        if (kind == 0x80) {
            while (at < chunk.size())
                names.push_back(nameAt(chunk, at));
            continue;
        }
        if (chunk.empty())
            continue;
        // The first 4 bytes of an object chunk give the length of its head. An owner name is read
        // only when the head is longer than 6; otherwise the owner is empty.
        const std::size_t headLength = get32(chunk, 0);
        std::string owner;
        if (headLength > 6) {
            std::size_t namePos = 4;
            owner = nameAt(chunk, namePos);
        }
        if (!text::sameName(owner, object))
            continue;
        // Entries start right after the head. The name index is at +4, the data length at +6 and
        // the data at +8.
        for (at = headLength; at < chunk.size();) {
            const std::size_t entryLength = get16(chunk, at);
            if (entryLength < 8)
                throw Error("a table's properties hold an entry of " + std::to_string(entryLength) + " bytes");
            const std::size_t nameIndex = get16(chunk, at + 4);
            const std::size_t dataLength = get16(chunk, at + 6);
            // An index past the names gathered so far matches nothing, and the search goes on.
            if (nameIndex < names.size() && text::sameName(names[nameIndex], property)) {
                const ByteSpan data = sub(chunk, at + 8, dataLength);
                return std::vector<std::uint8_t>(data.begin(), data.end());
            }
            at += entryLength;
        }
    }
    return std::nullopt;
}

} // namespace jet
