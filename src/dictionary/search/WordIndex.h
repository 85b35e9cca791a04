#pragma once
// The rows of one dictionary held in memory, with what a key stroke needs
// to answer at once. For each of the two searched fields: the rows in the
// alphabetical order of the field's language (rank -> row), and the ranks
// of the rows with a value in the order of their folded keys, so that the
// rows whose key begins with a prefix are one range found by binary search.
// The folded keys are not kept: a search folds the few rows it compares. A
// range of ranks comes out in rank order by a sort of plain numbers, or for
// a large range by a bitmap; it never walks all rows.
//
// Built once when the file is read; after that it never changes, so two
// cursors on one file can share it.

#include "dictionary/search/Collation.h"
#include "dictionary/Field.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

// Reusable buffers for the searches of one cursor, so that a search
// allocates nothing once they have grown.
struct SearchScratch {
    std::vector<std::uint32_t> rows;
    std::vector<std::uint64_t> marks;
    std::string key;
    std::string probe;
};

class WordIndex {
public:
    using RowNumber = std::uint32_t;

    class Builder {
    public:
        void reserve(std::size_t rows);
        // One row as read from the file; nullopt is a field with no value.
        void add(Bookmark bookmark, const std::optional<std::string_view>& universal,
                 const std::optional<std::string_view>& czech, const std::optional<std::string_view>& note);
        // The order of Universal follows foreignLanguage, Czech always Czech.
        WordIndex build(Language foreignLanguage) &&;

    private:
        friend class WordIndex;
        std::vector<Bookmark> bookmarks_;
        std::string text_;
        std::vector<std::uint32_t> starts_{0};
        std::vector<std::uint8_t> nulls_; // bit f for field f
    };

    WordIndex() = default;

    std::size_t size() const { return bookmarks_.size(); }
    Language foreignLanguage() const { return foreign_; }
    Bookmark bookmark(RowNumber row) const { return bookmarks_[row]; }
    bool isNull(RowNumber row, Field f) const { return (nulls_[row] >> static_cast<int>(f)) & 1; }
    // The field's text (empty for a field with no value).
    std::string_view text(RowNumber row, Field f) const
    {
        const std::size_t i = row * kFieldCount + static_cast<std::size_t>(f);
        return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }
    std::optional<RowNumber> find(Bookmark bookmark) const;

    // Every row, in the order of the foreign word (rows without one first).
    std::span<const RowNumber> allRows() const { return ordered_[0].byRank; }
    // The rows whose field (Universal or Czech) begins with prefix, letter
    // case and diacritics ignored, in the order of the field. An empty prefix
    // gives every row whose field holds a value. The result lies in scratch
    // or in the index itself.
    std::span<const RowNumber> rowsBeginningWith(Field f, std::string_view prefix, SearchScratch& scratch) const;

    // The rows whose foreign word, Czech word or note holds word as a whole
    // word (letter case and diacritics ignored): first those where a field
    // is the word itself, then the others, each in the order of the foreign
    // word. A pass over the texts, no index kept for it.
    std::vector<RowNumber> rowsContaining(std::string_view word) const;

    // Some row's field is word, letter case and diacritics ignored, or
    // begins with it as its first item ("ten" in "ten, ta, to (určitý člen)",
    // "být" in "být (sloveso)").
    bool hasWord(Field f, std::string_view word) const;

    // Of rows (a result of rowsBeginningWith), the place of the first whose
    // field begins with prefix with its accents, when prefix holds any; else
    // 0. Typing "být" thus shows být before byt, and "dum" still the first.
    std::size_t firstKeepingAccents(std::span<const RowNumber> rows, Field f, std::string_view prefix) const;

    // The words of the field closest to typed, for a search that found
    // nothing: at most maxEdits edits (a letter put in, left out, changed,
    // or two neighbours swapped) between the folded keys, fewer for short
    // words (none under 3 letters, 1 under 5), best first, each folded key
    // once. Gives rows; the work is a pass over small per-word signatures
    // (length and the letters present), and only words passing it are
    // compared in full.
    std::vector<RowNumber> closest(Field f, std::string_view typed, std::size_t maxCount, int maxEdits = 2) const;

    // The bytes the index holds.
    std::size_t memoryBytes() const;

private:
    struct Ordered {
        std::vector<RowNumber> byRank;      // rank -> row, rows without a value first
        std::vector<std::uint32_t> byKey;   // ranks of rows with a value, by (folded key, rank)
        std::uint32_t nullCount = 0;        // rows without a value: the first ranks
        // For the closest words: one entry for each run of equal texts,
        // grouped by the length of its folded key (shortest first), in rank
        // order within a length, so that a look-up reads only the few
        // lengths near the typed word's, each in one pass. letters: the
        // letters in the folded key (a bit each, and again for those it holds
        // twice).
        std::vector<std::uint64_t> letters;
        std::vector<std::uint32_t> runRanks; // the run's first rank
        // The folded keys one after the other: those of one length are a
        // table of rows of that width.
        std::string folded;
        // Of length n: the entries from lengthStarts[n] to lengthStarts[n + 1],
        // their keys from foldedStarts[n] in folded.
        std::vector<std::uint32_t> lengthStarts;
        std::vector<std::uint32_t> foldedStarts;
    };
    class SortKeys;
    void order(int searched, Field f, Language language, SortKeys& keys);
    // Fills the closest words' entries of o from the runs' folded keys (one
    // after the other in keys, run i's ending at keyEnds[i]) and first ranks.
    static void groupByLength(Ordered& o, std::string_view keys, std::span<const std::uint32_t> keyEnds,
                              std::span<const std::uint32_t> runRanks);

    Language foreign_ = Language::English;
    std::vector<Bookmark> bookmarks_;
    std::string text_;
    std::vector<std::uint32_t> starts_{0};
    std::vector<std::uint8_t> nulls_;
    std::vector<RowNumber> bookmarkOrder_; // empty when the rows are in bookmark order already
    Ordered ordered_[2];                   // Universal, Czech
};

} // namespace dictionary
