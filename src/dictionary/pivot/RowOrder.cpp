/*
 * Cleans a dictionary's rows in one pass, then orders them. Rows whose folded Czech equals their
 * folded headword are dropped unless their note marks the English word. A repeated folded
 * headword–Czech pair merges into its first row, joining notes and raising support. Rows are
 * grouped by exact headword in first-seen order, and each group is stable-sorted by the caller's
 * agreement score, support, single word before phrase, then arrival order. Counts go to the
 * caller's report, or to a local one when report is null.
 */
#include "RowOrder.h"

#include "TermFilter.h"
#include "dictionary/import/SenseSplitter.h"
#include "dictionary/import/Utf8Text.h"

#include <algorithm>
#include <unordered_map>

namespace lexara::pivot {

// An empty a returns b unchanged. Otherwise parts of b are compared only with a's: "x; y" joined
// with "y; z" gives "x; y; z".
std::string joinNotes(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    std::string out = a;
    const auto have = import::splitTopLevel(a, "; ");
    for (const auto& part : import::splitTopLevel(b, "; ")) {
        if (std::find(have.begin(), have.end(), part) == have.end())
            out += "; " + part;
    }
    return out;
}

std::vector<import::Row> cleanAndOrder(std::vector<import::Row> rows, const Agreement& agreement, OrderReport* report) {
    OrderReport local;
    OrderReport& rep = report ? *report : local;
    struct Item {
        import::Row row;
        int support = 1;
        int agreement = 0;
        std::size_t order = 0;
    };
    std::vector<std::vector<Item>> groups;
    std::unordered_map<std::string, std::size_t> groupOf;
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> pairAt;   // folded pair -> group, item
    std::size_t order = 0;
    for (auto& row : rows) {
        const std::string head = import::foldCase(row.universal);
        const std::string cz = import::foldCase(row.czech);
        // Kept only when the folded note holds "angl. " plus the folded headword. "Radio" →
        // "radio" survives with the note "angl. radio".
        if (head == cz) {
            const std::string mark = "angl. " + head;
            if (import::foldCase(row.note).find(mark) == std::string::npos) {
                ++rep.sameWord;
                continue;
            }
        }
        // Groups key on the unfolded headword, pairs on the folded one. So "Haus"/"dům" after
        // "haus"/"dům" merges into the earlier group.
        auto [g, newGroup] = groupOf.try_emplace(row.universal, groups.size());
        if (newGroup)
            groups.emplace_back();
        const std::string key = head + '\t' + cz;
        const auto found = pairAt.find(key);
        if (found != pairAt.end()) {
            Item& earlier = groups[found->second.first][found->second.second];
            earlier.row.note = joinNotes(earlier.row.note, row.note);
            ++earlier.support;
            ++rep.merged;
            continue;
        }
        // The item's index is the group's size before the push.
        pairAt.emplace(key, std::pair{g->second, groups[g->second].size()});
        groups[g->second].push_back({std::move(row), 1, 0, order++});
    }
    std::vector<import::Row> out;
    out.reserve(order);
    for (auto& group : groups) {
        // Computed once per item; a null Agreement scores every row 0.
        for (auto& item : group)
            item.agreement = agreement ? agreement(item.row) : 0;
        std::stable_sort(group.begin(), group.end(), [](const Item& a, const Item& b) {
            if (a.agreement != b.agreement)
                return a.agreement > b.agreement;
            if (a.support != b.support)
                return a.support > b.support;
            const bool aWord = wordCount(a.row.czech) == 1, bWord = wordCount(b.row.czech) == 1;
            if (aWord != bWord)
                return aWord;
            return a.order < b.order;
        });
        for (auto& item : group)
            out.push_back(std::move(item.row));
    }
    return out;
}

}  // namespace lexara::pivot
