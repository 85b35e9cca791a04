#include "Utf8Text.h"

#include "text/Utf8.h"

#include <cstdint>

namespace lexara::import {
namespace {

// The code point at text[i], with its byte length in len (U+FFFD with len
// 1 for a broken sequence).
char32_t decodeAt(std::string_view text, std::size_t i, std::size_t& len) {
    std::size_t pos = i;
    const char32_t cp = text::utf8::next(text, pos);
    len = pos - i;
    return cp;
}

bool isBlank(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == 0xA0;
}

char32_t lowerOf(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z')
        return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    if (cp >= 0x100 && cp <= 0x137)
        return cp | 1;
    if (cp >= 0x139 && cp <= 0x148)
        return (cp & 1) ? cp + 1 : cp;
    if (cp >= 0x14A && cp <= 0x177)
        return cp | 1;
    if (cp == 0x178)
        return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E)
        return (cp & 1) ? cp + 1 : cp;
    return cp;
}

bool isLetterOrDigit(char32_t cp) {
    if (cp < 0x80)
        return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    // Everything from Latin-1's letters up is taken as a letter, except the
    // punctuation blocks that dictd leaves out of its keys too.
    if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7)
        return false;
    if (cp >= 0x2000 && cp <= 0x2BFF)
        return false;
    return true;
}

}  // namespace

bool cutAtWordBoundary(std::string& text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t lastFit = 0;        // byte end of the last whole character that fits
    std::size_t lastBlank = std::string::npos;  // byte index of the last blank that fits
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 0;
        const char32_t cp = decodeAt(text, i, len);
        const std::size_t w = cp >= 0x10000 ? 2 : 1;
        if (units + w > maxUnits)
            break;
        units += w;
        if (isBlank(cp))
            lastBlank = i;
        i += len;
        lastFit = i;
    }
    if (i >= text.size())
        return false;
    std::size_t end = lastFit;
    if (lastBlank != std::string::npos && lastBlank >= lastFit / 2)
        end = lastBlank;
    text.resize(end);
    while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == ';'))
        text.pop_back();
    return true;
}

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    const auto b = text.find_first_not_of(blanks);
    if (b == std::string_view::npos)
        return {};
    const auto e = text.find_last_not_of(blanks);
    return text.substr(b, e - b + 1);
}

std::string collapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 0;
        const char32_t cp = decodeAt(text, i, len);
        if (isBlank(cp)) {
            pendingBlank = !out.empty();
        } else {
            if (pendingBlank)
                out += ' ';
            pendingBlank = false;
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 0;
        const char32_t cp = decodeAt(text, i, len);
        if (cp == 0xFFFD && len == 1)
            out += text[i];
        else
            text::utf8::append(out, lowerOf(cp));
        i += len;
    }
    return out;
}

std::string indexKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 0;
        const char32_t cp = decodeAt(text, i, len);
        if (isLetterOrDigit(cp))
            text::utf8::append(out, lowerOf(cp));
        i += len;
    }
    return out;
}

std::string shortenedForReport(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;   // a continuation byte
        if (chars == maxChars)
            return std::string(text.substr(0, i)) + "...";
        ++chars;
    }
    return std::string(text);
}

}  // namespace lexara::import
