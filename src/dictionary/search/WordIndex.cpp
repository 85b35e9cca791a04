#include "dictionary/search/WordIndex.h"

#include "dictionary/search/AccentMatch.h"
#include "dictionary/search/TextFolding.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// Keys held one after the other for a sort, each with its first 8 bytes as
// a number, so that most comparisons are one of numbers and the keys
// themselves are read only when those are equal.
class WordIndex::SortKeys {
public:
    void reserve(std::size_t count, std::size_t bytes)
    {
        items_.reserve(count);
        starts_.reserve(count + 1);
        text_.reserve(bytes);
        runStarts.reserve(count + 1);
        valueRows.reserve(count);
    }
    void clear()
    {
        text_.clear();
        starts_.clear();
        items_.clear();
        runStarts.clear();
        valueRows.clear();
    }
    std::string& text() { return text_; }
    // Ends the key appended to text() since the last call; id goes with it.
    void close(std::uint32_t id)
    {
        const std::size_t start = starts_.empty() ? 0 : starts_.back();
        unsigned char bytes[8] = {};
        if (text_.size() - start >= 8)
            std::memcpy(bytes, text_.data() + start, 8);
        else
            std::memcpy(bytes, text_.data() + start, text_.size() - start);
        std::uint64_t head = 0;
        for (const unsigned char b : bytes)
            head = (head << 8) | b;
        items_.push_back({head, static_cast<std::uint32_t>(starts_.size()), id});
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    // Calls each(id) for the ids in the order of their keys, equal keys by id.
    template <typename F>
    void sortedIds(F&& each)
    {
        std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
            if (a.head != b.head)
                return a.head < b.head;
            const int c = key(a.at).compare(key(b.at));
            return c != 0 ? c < 0 : a.id < b.id;
        });
        for (const Item& item : items_)
            each(item.id);
    }

private:
    struct Item {
        std::uint64_t head;
        std::uint32_t at;
        std::uint32_t id;
    };
    std::string_view key(std::uint32_t at) const
    {
        const std::uint32_t start = at == 0 ? 0 : starts_[at - 1];
        return std::string_view(text_).substr(start, starts_[at] - start);
    }
    std::string text_;
    std::vector<std::uint32_t> starts_; // the end of each key
    std::vector<Item> items_;

public:
    // Where each run of equal texts starts, and the rows of the runs.
    std::vector<std::uint32_t> runStarts;
    std::vector<RowNumber> valueRows;
};

WordIndex WordIndex::Builder::build(Language foreignLanguage) &&
{
    WordIndex index;
    index.foreign_ = foreignLanguage;
    index.bookmarks_ = std::move(bookmarks_);
    index.text_ = std::move(text_);
    index.starts_ = std::move(starts_);
    index.nulls_ = std::move(nulls_);
    index.text_.shrink_to_fit();
    index.bookmarks_.shrink_to_fit();
    index.starts_.shrink_to_fit();
    index.nulls_.shrink_to_fit();

    if (!std::is_sorted(index.bookmarks_.begin(), index.bookmarks_.end())) {
        index.bookmarkOrder_.resize(index.size());
        std::iota(index.bookmarkOrder_.begin(), index.bookmarkOrder_.end(), 0u);
        std::sort(index.bookmarkOrder_.begin(), index.bookmarkOrder_.end(),
                  [&](RowNumber a, RowNumber b) { return index.bookmarks_[a] < index.bookmarks_[b]; });
    }
    // One set of sort buffers for all four sorts, made large enough for the
    // longest at once: fresh memory costs a page fault for every page.
    std::size_t bytes[kFieldCount] = {};
    for (RowNumber row = 0; row < index.size(); ++row) {
        for (int f = 0; f < kFieldCount; ++f)
            bytes[f] += index.text(row, Field(f)).size();
    }
    SortKeys keys;
    keys.reserve(index.size(), 3 * std::max(bytes[0], bytes[1]) + 2 * index.size());
    index.order(0, Field::Universal, foreignLanguage, keys);
    index.order(1, Field::Czech, Language::Czech, keys);
    return index;
}

void WordIndex::order(int searched, Field f, Language language, SortKeys& keys)
{
    const auto n = static_cast<RowNumber>(size());
    Ordered& o = ordered_[searched];

    // The alphabetical order, rows without a value first.
    std::vector<RowNumber>& byRank = o.byRank;
    byRank.clear();
    byRank.reserve(n);
    std::uint32_t values = 0;
    for (RowNumber row = 0; row < n; ++row) {
        if (isNull(row, f))
            byRank.push_back(row);
        else
            ++values;
    }
    o.nullCount = static_cast<std::uint32_t>(byRank.size());

    // Many rows repeat the text of the row before them (a word with several
    // translations): one key serves each run of equal texts, and the run's
    // rows follow each other in the order.
    {
        keys.clear();
        std::vector<RowNumber>& valueRows = keys.valueRows;
        std::vector<std::uint32_t>& runStarts = keys.runStarts; // in valueRows, and its end
        std::string_view previous;
        for (RowNumber row = 0; row < n; ++row) {
            if (isNull(row, f))
                continue;
            const std::string_view t = text(row, f);
            if (valueRows.empty() || t != previous) {
                appendSortKey(keys.text(), t, language);
                keys.close(static_cast<std::uint32_t>(runStarts.size()));
                runStarts.push_back(static_cast<std::uint32_t>(valueRows.size()));
                previous = t;
            }
            valueRows.push_back(row);
        }
        runStarts.push_back(static_cast<std::uint32_t>(valueRows.size()));
        keys.sortedIds([&](std::uint32_t run) {
            byRank.insert(byRank.end(), valueRows.begin() + runStarts[run], valueRows.begin() + runStarts[run + 1]);
        });
    }

    // The ranks of the rows with a value, in the order of their folded keys.
    // Equal texts now stand next to each other: one key for each run.
    keys.clear();
    std::vector<std::uint32_t>& runStarts = keys.runStarts; // ranks, and the end
    std::vector<std::uint32_t> keyEnds;                     // in keys.text(), for each run
    for (std::uint32_t r = o.nullCount; r < n; ++r) {
        const std::string_view t = text(byRank[r], f);
        if (r == o.nullCount || t != text(byRank[r - 1], f)) {
            appendFolded(keys.text(), t);
            keyEnds.push_back(static_cast<std::uint32_t>(keys.text().size()));
            keys.close(static_cast<std::uint32_t>(runStarts.size()));
            runStarts.push_back(r);
        }
    }
    groupByLength(o, keys.text(), keyEnds, runStarts);
    runStarts.push_back(n);
    o.byKey.clear();
    o.byKey.reserve(values);
    keys.sortedIds([&](std::uint32_t run) {
        for (std::uint32_t r = runStarts[run]; r < runStarts[run + 1]; ++r)
            o.byKey.push_back(r);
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
    const Ordered& o = ordered_[f == Field::Universal ? 0 : 1];

    std::string& key = scratch.key;
    key.clear();
    appendFolded(key, prefix);
    if (key.empty())
        return std::span<const RowNumber>(o.byRank).subspan(o.nullCount);

    // The start of the row's folded key, as long as the prefix.
    std::string& probe = scratch.probe;
    const auto head = [&](std::uint32_t rank) {
        probe.clear();
        appendFolded(probe, text(o.byRank[rank], f), key.size());
        return std::string_view(probe).substr(0, key.size());
    };
    const auto lo = std::partition_point(o.byKey.begin(), o.byKey.end(), [&](std::uint32_t r) { return head(r) < key; });
    const auto hi = std::partition_point(lo, o.byKey.end(), [&](std::uint32_t r) { return head(r) == key; });
    const auto count = static_cast<std::size_t>(hi - lo);
    std::vector<RowNumber>& out = scratch.rows;
    out.resize(count);

    // The ranks in order: a small range by a sort of the numbers, a large one
    // marked in a bitmap of ranks that is then read in order (a pass over
    // n / 64 words).
    const std::size_t n = size();
    if (count <= 4096 || count * 256 < n) {
        std::copy(lo, hi, out.begin());
        std::sort(out.begin(), out.end());
        for (RowNumber& r : out)
            r = o.byRank[r];
        return out;
    }
    std::vector<std::uint64_t>& marks = scratch.marks;
    marks.assign((n + 63) / 64, 0);
    for (auto it = lo; it != hi; ++it)
        marks[*it >> 6] |= std::uint64_t{1} << (*it & 63);
    std::size_t k = 0;
    for (std::size_t w = 0; w < marks.size(); ++w) {
        for (std::uint64_t bits = marks[w]; bits; bits &= bits - 1)
            out[k++] = o.byRank[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
    }
    return out;
}

bool WordIndex::hasWord(Field f, std::string_view word) const
{
    if (f == Field::Note)
        return false;
    const Ordered& o = ordered_[f == Field::Universal ? 0 : 1];
    const std::string key = folded(word);
    if (key.empty())
        return false;
    // The first key not below word's is word's when any row has it.
    std::string probe;
    const auto keyOf = [&](std::uint32_t rank) -> const std::string& {
        probe.clear();
        appendFolded(probe, text(o.byRank[rank], f));
        return probe;
    };
    auto it = std::partition_point(o.byKey.begin(), o.byKey.end(), [&](std::uint32_t r) { return keyOf(r) < key; });
    // The keys that begin with word follow; the field whose first item is
    // word is among the first of them ("ten hle" sorts before "ten, ta").
    for (int seen = 0; it != o.byKey.end() && seen < 64; ++it, ++seen) {
        const std::string& k = keyOf(*it);
        if (k.compare(0, key.size(), key) != 0)
            return false;
        if (k.size() == key.size())
            return true;
        const std::size_t after = k.find_first_not_of(' ', key.size());
        if (after != std::string::npos && (k[after] == ',' || k[after] == ';' || (k[after] == '(' && after > key.size())))
            return true;
    }
    return false;
}

std::size_t WordIndex::firstKeepingAccents(std::span<const RowNumber> rows, Field f, std::string_view prefix) const
{
    if (!hasDiacritics(prefix))
        return 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (beginsWithKeepingAccents(text(rows[i], f), prefix))
            return i;
    }
    return 0;
}

std::size_t WordIndex::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + text_.capacity() + bytesOf(bookmarks_) + bytesOf(starts_) + bytesOf(nulls_) +
                        bytesOf(bookmarkOrder_);
    for (const Ordered& o : ordered_)
        bytes += bytesOf(o.byRank) + bytesOf(o.byKey) + bytesOf(o.letters) + bytesOf(o.runRanks) +
                 o.folded.capacity() + bytesOf(o.lengthStarts) + bytesOf(o.foldedStarts);
    return bytes;
}

} // namespace dictionary
