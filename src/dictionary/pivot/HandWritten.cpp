#include "HandWritten.h"

#include "dictionary/import/ImportTypes.h"
#include "dictionary/import/SenseSplitter.h"
#include "dictionary/import/Utf8Text.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace lexara::pivot {

bool HandWritten::has(const std::string& foreign, const std::string& foldedCzech) const {
    const auto it = czech.find(foreign);
    return it != czech.end() && it->second.count(foldedCzech) > 0;
}

HandWritten readHandWritten(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw import::ImportError(path, "", "cannot open the word list");
    HandWritten list;
    list.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::istringstream lines(list.text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const auto tab2 = line.find('\t', tab + 1);
        const std::string foreign = import::collapseBlanks(std::string_view(line).substr(0, tab));
        std::string cz = line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
        auto& set = list.czech[foreign];
        set.insert(import::foldCase(import::collapseBlanks(cz)));
        for (auto& part : import::splitTopLevel(cz, ", ")) {
            import::takeTrailingRemark(part);
            set.insert(import::foldCase(import::collapseBlanks(part)));
        }
    }
    return list;
}

}  // namespace lexara::pivot
