#pragma once
// The rows of one dictionary held in memory, with what a key stroke needs
// to answer at once: for the two searched fields a folded key per row
// (sorted, so that the rows whose key begins with a prefix are one range
// found by binary search) and the row's rank in the alphabetical order of
// the field's language. A search takes the range and puts it in rank order;
// it never walks all rows.
//
// Built once when the file is read; after that it never changes, so two
// cursors on one file can share it.

#include "dictionary/Collation.h"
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
    std::span<const RowNumber> allRows() const { return byRank_[0]; }
    // The rows whose field (Universal or Czech) begins with prefix, letter
    // case and diacritics ignored, in the order of the field. An empty prefix
    // gives every row whose field holds a value. The result lies in scratch
    // or in the index itself.
    std::span<const RowNumber> rowsBeginningWith(Field f, std::string_view prefix, SearchScratch& scratch) const;

    // The bytes the index holds.
    std::size_t memoryBytes() const;

private:
    struct Ordered {
        std::string folded;                // the folded keys, one after the other
        std::vector<std::uint32_t> foldStarts; // row -> its key in folded (size + 1)
        std::vector<RowNumber> byKey;      // rows with a value, by (folded key, rank)
        std::vector<std::uint32_t> rank;   // row -> its place in the field's order
        std::uint32_t nullCount = 0;       // rows without a value: the first ranks
    };
    std::string_view foldedKey(const Ordered& o, RowNumber row) const
    {
        return std::string_view(o.folded).substr(o.foldStarts[row], o.foldStarts[row + 1] - o.foldStarts[row]);
    }
    void order(int searched, Field f, Language language);

    Language foreign_ = Language::English;
    std::vector<Bookmark> bookmarks_;
    std::string text_;
    std::vector<std::uint32_t> starts_{0};
    std::vector<std::uint8_t> nulls_;
    std::vector<RowNumber> bookmarkOrder_; // empty when the rows are in bookmark order already
    Ordered ordered_[2];                   // Universal, Czech
    std::vector<RowNumber> byRank_[2];     // rank -> row
};

} // namespace dictionary
