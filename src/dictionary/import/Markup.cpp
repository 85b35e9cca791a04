#include "Markup.h"

#include "Utf8Text.h"

#include <array>
#include <cctype>
#include <utility>

namespace lexara::import {
namespace {

constexpr std::array<std::pair<std::string_view, char32_t>, 22> kNamedEntities{{
    {"amp", '&'},    {"lt", '<'},       {"gt", '>'},      {"quot", '"'},
    {"apos", '\''},  {"nbsp", ' '},     {"ndash", 0x2013}, {"mdash", 0x2014},
    {"hellip", 0x2026}, {"laquo", 0xAB}, {"raquo", 0xBB},  {"bdquo", 0x201E},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A}, {"middot", 0xB7}, {"deg", 0xB0},    {"copy", 0xA9},
    {"eacute", 0xE9}, {"aacute", 0xE1},
}};

// Reads the entity that starts at text[i] ('&'); on success appends its
// character and returns the index after ';', else returns i.
std::size_t decodeEntityAt(std::string_view text, std::size_t i, std::string& out) {
    const auto semi = text.find(';', i + 1);
    if (semi == std::string_view::npos || semi - i > 12)
        return i;
    const std::string_view name = text.substr(i + 1, semi - i - 1);
    if (name.size() >= 2 && name[0] == '#') {
        char32_t cp = 0;
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return i;
        for (char c : digits) {
            const int v = hex ? (std::isxdigit(static_cast<unsigned char>(c))
                                     ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10))
                                     : -1)
                              : (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : -1);
            if (v < 0)
                return i;
            cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(v);
            if (cp > 0x10FFFF)
                return i;
        }
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        text::utf8::append(out, cp == 0xA0 ? U' ' : cp);
        return semi + 1;
    }
    for (const auto& [n, cp] : kNamedEntities) {
        if (n == name) {
            text::utf8::append(out, cp);
            return semi + 1;
        }
    }
    return i;
}

bool isBlockTag(std::string_view name) {
    static constexpr std::array<std::string_view, 9> blocks{"br", "p", "div", "li", "tr", "dd", "dt", "ul", "ol"};
    for (auto b : blocks)
        if (name == b)
            return true;
    return false;
}

}  // namespace

std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            const auto next = decodeEntityAt(text, i, out);
            if (next != i) {
                i = next;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string decodeNumericReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#') {
            const auto next = decodeEntityAt(text, i, out);
            if (next != i) {
                i = next;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string markupToText(std::string_view markup, bool keepSourceBreaks) {
    std::string out;
    out.reserve(markup.size());
    for (std::size_t i = 0; i < markup.size();) {
        const char c = markup[i];
        if (c == '<' && i + 1 < markup.size()) {
            const char n = markup[i + 1];
            const bool opensTag = std::isalpha(static_cast<unsigned char>(n)) || n == '/' || n == '!' || n == '?';
            const auto close = markup.find('>', i + 1);
            if (opensTag && close != std::string_view::npos) {
                std::size_t s = i + 1;
                if (markup[s] == '/')
                    ++s;
                std::size_t e = s;
                while (e < close && std::isalnum(static_cast<unsigned char>(markup[e])))
                    ++e;
                std::string name(markup.substr(s, e - s));
                for (auto& ch : name)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                if (isBlockTag(name))
                    out += '\n';
                i = close + 1;
                continue;
            }
        }
        if (c == '&') {
            const auto next = decodeEntityAt(markup, i, out);
            if (next != i) {
                i = next;
                continue;
            }
        }
        if ((c == '\n' || c == '\r') && !keepSourceBreaks) {
            out += ' ';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string unescapeQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\'' || text[i + 1] == '"'))
            continue;
        out += text[i];
    }
    return out;
}

std::string rewriteLanguageMarks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find('{', i);
        if (open == std::string_view::npos)
            break;
        const auto close = text.find('}', open);
        if (close == std::string_view::npos)
            break;
        std::string_view inside = text.substr(open + 1, close - open - 1);
        const auto blank = inside.find(' ');
        const std::string_view tag = inside.substr(0, blank);
        const bool english = blank != std::string_view::npos && (tag == "en" || tag.rfind("en;", 0) == 0);
        out.append(text.substr(i, open - i));
        if (english)
            out += "angl. " + std::string(trimmed(inside.substr(blank + 1)));
        else
            out.append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    out.append(text.substr(i));
    return out;
}

}  // namespace lexara::import
