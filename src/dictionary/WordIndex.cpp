#include "dictionary/WordIndex.h"

#include "dictionary/TextFolding.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace dictionary {
namespace {

template <typename T>
std::size_t bytesOf(const std::vector<T>& v)
{
    return v.capacity() * sizeof(T);
}

} // namespace

void WordIndex::Builder::reserve(std::size_t rows)
{
    bookmarks_.reserve(rows);
    starts_.reserve(rows * kFieldCount + 1);
    nulls_.reserve(rows);
}

void WordIndex::Builder::add(Bookmark bookmark, const std::optional<std::string_view>& universal,
                             const std::optional<std::string_view>& czech, const std::optional<std::string_view>& note)
{
    bookmarks_.push_back(bookmark);
    std::uint8_t nulls = 0;
    const std::optional<std::string_view>* fields[kFieldCount] = {&universal, &czech, &note};
    for (int f = 0; f < kFieldCount; ++f) {
        if (*fields[f])
            text_ += **fields[f];
        else
            nulls |= static_cast<std::uint8_t>(1u << f);
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    nulls_.push_back(nulls);
}

WordIndex WordIndex::Builder::build(Language foreignLanguage) &&
{
    WordIndex index;
    index.foreign_ = foreignLanguage;
    index.bookmarks_ = std::move(bookmarks_);
    index.text_ = std::move(text_);
    index.starts_ = std::move(starts_);
    index.nulls_ = std::move(nulls_);
    index.text_.shrink_to_fit();

    if (!std::is_sorted(index.bookmarks_.begin(), index.bookmarks_.end())) {
        index.bookmarkOrder_.resize(index.size());
        std::iota(index.bookmarkOrder_.begin(), index.bookmarkOrder_.end(), 0u);
        std::sort(index.bookmarkOrder_.begin(), index.bookmarkOrder_.end(),
                  [&](RowNumber a, RowNumber b) { return index.bookmarks_[a] < index.bookmarks_[b]; });
    }
    index.order(0, Field::Universal, foreignLanguage);
    index.order(1, Field::Czech, Language::Czech);
    return index;
}

void WordIndex::order(int searched, Field f, Language language)
{
    const auto n = static_cast<RowNumber>(size());
    Ordered& o = ordered_[searched];

    // The alphabetical order: sort keys held together for the sort only.
    std::string keys;
    std::vector<std::uint32_t> keyStarts;
    keyStarts.reserve(n + 1);
    keyStarts.push_back(0);
    std::vector<RowNumber> nulls, values;
    for (RowNumber row = 0; row < n; ++row) {
        if (isNull(row, f)) {
            nulls.push_back(row);
        } else {
            appendSortKey(keys, text(row, f), language);
            values.push_back(row);
        }
        keyStarts.push_back(static_cast<std::uint32_t>(keys.size()));
    }
    const auto keyOf = [&](RowNumber row) {
        return std::string_view(keys).substr(keyStarts[row], keyStarts[row + 1] - keyStarts[row]);
    };
    std::sort(values.begin(), values.end(), [&](RowNumber a, RowNumber b) {
        const int c = keyOf(a).compare(keyOf(b));
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<RowNumber>& byRank = byRank_[searched];
    byRank.clear();
    byRank.reserve(n);
    byRank.insert(byRank.end(), nulls.begin(), nulls.end());
    byRank.insert(byRank.end(), values.begin(), values.end());
    o.nullCount = static_cast<std::uint32_t>(nulls.size());
    o.rank.assign(n, 0);
    for (RowNumber r = 0; r < n; ++r)
        o.rank[byRank[r]] = r;
    std::string().swap(keys);

    // The search keys, and the rows with a value in the order of their keys.
    o.folded.clear();
    o.foldStarts.clear();
    o.foldStarts.reserve(n + 1);
    o.foldStarts.push_back(0);
    for (RowNumber row = 0; row < n; ++row) {
        if (!isNull(row, f))
            appendFolded(o.folded, text(row, f));
        o.foldStarts.push_back(static_cast<std::uint32_t>(o.folded.size()));
    }
    o.folded.shrink_to_fit();
    o.byKey = std::move(values);
    std::sort(o.byKey.begin(), o.byKey.end(), [&](RowNumber a, RowNumber b) {
        const int c = foldedKey(o, a).compare(foldedKey(o, b));
        return c != 0 ? c < 0 : o.rank[a] < o.rank[b];
    });
}

std::optional<WordIndex::RowNumber> WordIndex::find(Bookmark bookmark) const
{
    if (bookmarkOrder_.empty()) {
        const auto it = std::lower_bound(bookmarks_.begin(), bookmarks_.end(), bookmark);
        if (it == bookmarks_.end() || *it != bookmark)
            return std::nullopt;
        return static_cast<RowNumber>(it - bookmarks_.begin());
    }
    const auto it = std::lower_bound(bookmarkOrder_.begin(), bookmarkOrder_.end(), bookmark,
                                     [&](RowNumber row, Bookmark b) { return bookmarks_[row] < b; });
    if (it == bookmarkOrder_.end() || bookmarks_[*it] != bookmark)
        return std::nullopt;
    return *it;
}

std::span<const WordIndex::RowNumber> WordIndex::rowsBeginningWith(Field f, std::string_view prefix,
                                                                   SearchScratch& scratch) const
{
    if (f == Field::Note)
        return {};
    const int searched = f == Field::Universal ? 0 : 1;
    const Ordered& o = ordered_[searched];
    const std::vector<RowNumber>& byRank = byRank_[searched];

    thread_local std::string key;
    key.clear();
    appendFolded(key, prefix);
    if (key.empty())
        return std::span<const RowNumber>(byRank).subspan(o.nullCount);

    const auto lo = std::partition_point(o.byKey.begin(), o.byKey.end(),
                                         [&](RowNumber row) { return foldedKey(o, row) < key; });
    const auto hi = std::partition_point(lo, o.byKey.end(), [&](RowNumber row) {
        return foldedKey(o, row).substr(0, key.size()) == key;
    });
    const auto count = static_cast<std::size_t>(hi - lo);
    std::vector<RowNumber>& out = scratch.rows;
    out.resize(count);

    // A small range is sorted by rank; a large one is marked in a bitmap of
    // ranks that is then read in order, which costs a pass over n / 64 words.
    const std::size_t n = size();
    if (count <= 1024 || count * 32 < n) {
        std::copy(lo, hi, out.begin());
        std::sort(out.begin(), out.end(), [&](RowNumber a, RowNumber b) { return o.rank[a] < o.rank[b]; });
        return out;
    }
    std::vector<std::uint64_t>& marks = scratch.marks;
    marks.assign((n + 63) / 64, 0);
    for (auto it = lo; it != hi; ++it) {
        const std::uint32_t r = o.rank[*it];
        marks[r >> 6] |= std::uint64_t{1} << (r & 63);
    }
    std::size_t k = 0;
    for (std::size_t w = 0; w < marks.size(); ++w) {
        for (std::uint64_t bits = marks[w]; bits; bits &= bits - 1)
            out[k++] = byRank[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
    }
    return out;
}

std::size_t WordIndex::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + text_.capacity() + bytesOf(bookmarks_) + bytesOf(starts_) + bytesOf(nulls_) +
                        bytesOf(bookmarkOrder_);
    for (int s = 0; s < 2; ++s) {
        const Ordered& o = ordered_[s];
        bytes += o.folded.capacity() + bytesOf(o.foldStarts) + bytesOf(o.byKey) + bytesOf(o.rank) + bytesOf(byRank_[s]);
    }
    return bytes;
}

} // namespace dictionary
