#include "FreedictEntry.h"

#include "dictionary/import/DictData.h"
#include "dictionary/import/DictdReader.h"
#include "dictionary/import/ImportTypes.h"
#include "dictionary/import/Markup.h"
#include "dictionary/import/Utf8Text.h"

#include <cctype>
#include <fstream>

namespace lexara::pivot {
namespace {

using import::collapseBlanks;
using import::trimmed;

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Splits at ", " and "; " outside brackets of any kind.
std::vector<std::string> splitItems(std::string_view text) {
    std::vector<std::string> items;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{' || c == '<')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}' || c == '>') && depth > 0)
            --depth;
        else if (depth == 0 && (c == ',' || c == ';') && i + 1 < text.size() && text[i + 1] == ' ') {
            items.emplace_back(trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    items.emplace_back(trimmed(text.substr(start)));
    return items;
}

}  // namespace

unsigned parsePosTag(std::string_view inside) {
    unsigned pos = 0;
    std::size_t start = 0;
    while (start <= inside.size()) {
        auto comma = inside.find(',', start);
        if (comma == std::string_view::npos)
            comma = inside.size();
        const auto token = trimmed(inside.substr(start, comma - start));
        if (token == "n" || token == "masc" || token == "fem" || token == "neut" || token == "m" || token == "f" ||
            token == "nf" || token == "nm" || token == "noun")
            pos |= kNoun;
        else if (token == "v" || token == "vt" || token == "vi" || token == "verb")
            pos |= kVerb;
        else if (token == "adj")
            pos |= kAdjective;
        else if (token == "adv")
            pos |= kAdverb;
        else if (token == "pl")
            pos |= kPlural;
        else if (token == "abbr" || token == "abbr." || token == "Abk." || token == "acronym")
            pos |= kAbbreviation;
        else if (token == "prep" || token == "pron" || token == "num" || token == "conj" || token == "int" ||
                 token == "art" || token == "interj" || token == "part")
            pos |= kOtherPos;
        start = comma + 1;
    }
    return pos;
}

unsigned stripTermMarks(std::string& text, std::string* label) {
    unsigned pos = 0;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char close = c == '<' ? '>' : c == '[' ? ']' : c == '{' ? '}' : c == '(' ? ')' : 0;
        if (close) {
            // Nested groups of the same kind: "(a (b))".
            int depth = 0;
            std::size_t j = i;
            for (; j < text.size(); ++j) {
                if (text[j] == c)
                    ++depth;
                else if (text[j] == close && --depth == 0)
                    break;
            }
            if (j < text.size()) {
                const std::string_view inside(text.data() + i + 1, j - i - 1);
                if (c == '<') {
                    pos |= parsePosTag(inside);
                    // "Bevölkerung <fem>Bev.": an abbreviation right after
                    // the tag is a term of its own, not part of this one.
                    if (j + 1 < text.size() && text[j + 1] != ' ' && text[j + 1] != ',') {
                        i = text.size();
                        break;
                    }
                }
                else if (c == '[' && label && label->empty())
                    *label = std::string(trimmed(inside));
                i = j;
                out += ' ';
                continue;
            }
        }
        out += c;
    }
    text = collapseBlanks(out);
    return pos;
}

FreedictEntry parseFreedictBody(std::string_view body) {
    FreedictEntry entry;
    std::size_t start = 0;
    bool first = true;
    while (start < body.size()) {
        auto nl = body.find('\n', start);
        if (nl == std::string_view::npos)
            nl = body.size();
        std::string_view raw = body.substr(start, nl - start);
        start = nl + 1;
        if (first) {
            first = false;
            std::string head = import::decodeEntities(trimmed(raw));
            // "Haus /haʊs/ <neut, n, sg>": the pronunciation goes.
            const auto open = head.find(" /");
            if (open != std::string::npos) {
                const auto close = head.find('/', open + 2);
                if (close != std::string::npos)
                    head.erase(open, close - open + 1);
            }
            entry.head.text = head;
            entry.head.pos = stripTermMarks(entry.head.text, &entry.head.label);
            continue;
        }
        std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '"' || startsWith(line, "see:") || startsWith(line, "Synonym") ||
            startsWith(line, "Note:") || startsWith(line, "Antonym"))
            continue;
        // "2. home": a numbered sense.
        std::size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        if (digits > 0 && digits + 1 < line.size() && line[digits] == '.' && line[digits + 1] == ' ')
            line = trimmed(line.substr(digits + 2));
        std::string lineLabel;
        while (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos)
                break;
            if (lineLabel.empty())
                lineLabel = std::string(trimmed(line.substr(1, close - 1)));
            line = trimmed(line.substr(close + 1));
        }
        for (auto& item : splitItems(import::decodeEntities(line))) {
            Term term;
            term.text = std::move(item);
            term.pos = stripTermMarks(term.text, &term.label);
            if (term.label.empty())
                term.label = lineLabel;
            if (!term.text.empty())
                entry.translations.push_back(std::move(term));
        }
    }
    return entry;
}

void readFreedict(const std::string& indexPath, const std::function<void(FreedictEntry&&)>& sink) {
    std::ifstream index(indexPath, std::ios::binary);
    if (!index)
        throw import::ImportError(indexPath, "", "cannot open the index");
    const std::string dataPath = import::dictdDataPathFor(indexPath);
    if (dataPath.empty())
        throw import::ImportError(indexPath, "", "no .dict.dz or .dict file beside the index");
    import::DictData data(dataPath);
    std::string line;
    while (std::getline(index, line)) {
        if (line.rfind("00database", 0) == 0 || line.rfind("00-database", 0) == 0)
            continue;
        const auto t1 = line.find('\t');
        const auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos)
            continue;
        const auto t3 = line.find('\t', t2 + 1);
        const auto offset = import::decodeDictdNumber(std::string_view(line).substr(t1 + 1, t2 - t1 - 1));
        const auto length = import::decodeDictdNumber(
            std::string_view(line).substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1));
        if (!offset || !length || *length > 1u << 24)
            continue;
        const std::string body = data.read(*offset, static_cast<std::uint32_t>(*length));
        if (!text::utf8::isValid(body))
            continue;
        FreedictEntry entry = parseFreedictBody(body);
        if (!entry.head.text.empty())
            sink(std::move(entry));
    }
}

}  // namespace lexara::pivot
