/*
 * Pairs foreign words with Czech words through English. Interner gives each English or Czech text
 * a number. ForeignEnglish collects each foreign word's English links from forward and reverse
 * dictionaries, from a foreign-German dictionary through a German side's direct links, and from
 * German synonyms. EnglishCzech lists the Czech words of each English number. pivotRowsFor groups
 * one word's links by the Czech word they reach, scores each group and keeps the best tier. It
 * looks up ForeignEnglish link numbers in EnglishCzech, so both must share one English Interner.
 * addSynonymsThroughGerman only spreads direct and through-German links, so it belongs after those
 * are added.
 */
#include "Pivot.h"

#include "TermFilter.h"

#include <algorithm>
#include <functional>
#include <map>

namespace lexara::pivot {

// A new text gets the next free number, texts_.size(): the first three distinct texts get 0, 1 and
// 2. A repeated text returns its earlier number and adds nothing.
int Interner::id(const std::string& text) {
    auto [it, inserted] = ids_.try_emplace(text, static_cast<int>(texts_.size()));
    if (inserted)
        texts_.push_back(text);
    return it->second;
}

// Unlike id, never adds a text.
int Interner::find(const std::string& text) const {
    const auto it = ids_.find(text);
    return it == ids_.end() ? -1 : it->second;
}

namespace {

// One English word is a spelling of the other (colour, color; woolly,
// wooly; analyse, analyze) or stands inside it as a word (intercourse,
// sexual intercourse): they are one piece of evidence, not two.
bool sameEnglish(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    // The word must stand whole, bounded by the phrase's ends, a space or a hyphen. "sexual
    // intercourse" holds "intercourse" at 7 after a space, so it counts. "course" inside
    // "intercourse" follows an 'r', so it fails.
    const auto contains = [](const std::string& phrase, const std::string& word) {
        if (phrase.size() <= word.size())
            return false;
        // Every occurrence is tried, since the first may sit inside a longer word while a later
        // one stands alone.
        for (std::size_t at = phrase.find(word); at != std::string::npos; at = phrase.find(word, at + 1)) {
            const bool startOk = at == 0 || phrase[at - 1] == ' ' || phrase[at - 1] == '-';
            const std::size_t end = at + word.size();
            const bool endOk = end == phrase.size() || phrase[end] == ' ' || phrase[end] == '-';
            if (startOk && endOk)
                return true;
        }
        return false;
    };
    if (contains(a, b) || contains(b, a))
        return true;
    // Below five letters the one-edit test is never applied, so short words match only by equality
    // or containment.
    if (a.size() < 5 || b.size() < 5)
        return false;
    // At most one letter added, dropped or changed, or two neighbours swapped.
    const std::string& s = a.size() <= b.size() ? a : b;
    const std::string& l = a.size() <= b.size() ? b : a;
    if (l.size() - s.size() > 1)
        return false;
    // i ends at the first differing position, the only place the single edit may be.
    std::size_t i = 0;
    while (i < s.size() && s[i] == l[i])
        ++i;
    if (s.size() == l.size()) {
        // Equal lengths: "analyse" and "analyze" differ at i = 5, and both tails after it are "e".
        if (s.compare(i + 1, std::string::npos, l, i + 1, std::string::npos) == 0)
            return true;   // one changed (analyse, analyze)
        // A swap: "centre" and "center" differ at i = 4, with s[4] = l[5] = 'r', s[5] = l[4] =
        // 'e', and empty tails.
        return i + 1 < s.size() && s[i] == l[i + 1] && s[i + 1] == l[i] &&
               s.compare(i + 2, std::string::npos, l, i + 2, std::string::npos) == 0;   // centre, center
    }
    // l has one extra letter at i. For "wooly" and "woolly", i = 4 and "y" matches l from 5. When
    // s is a prefix of l, both tails are empty and the test passes.
    return s.compare(i, std::string::npos, l, i + 1, std::string::npos) == 0;   // one added
}

}  // namespace

// Bits outside kWordClasses are ignored. noun|verb against verb agrees, noun against verb does
// not, and 0 against anything agrees.
bool posAgree(unsigned a, unsigned b) {
    a &= kWordClasses;
    b &= kWordClasses;
    return a == 0 || b == 0 || (a & b) != 0;
}

// Links merge by English number, so each foreign word has at most one Link per English word. Only
// forward calls (sides bit 1) add to senses: three forward entries giving the same English word
// leave senses at 3. A merge keeps the first call's via.
void ForeignEnglish::add(const std::string& foreign, const std::string& englishKey, unsigned pos, unsigned route,
                         unsigned sides, long via) {
    const int e = english_.id(englishKey);
    auto [it, inserted] = links_.try_emplace(foreign);
    // order_ keeps first-seen order for words() and the synonym pass.
    if (inserted)
        order_.push_back(foreign);
    const unsigned sense = (sides & 1) ? 1 : 0;
    for (auto& link : it->second) {
        if (link.english == e) {
            link.pos |= pos;
            link.route |= route;
            link.sides |= sides;
            link.senses += sense;
            return;
        }
    }
    it->second.push_back({e, pos, route, sides, via, sense});
}

// The head is the foreign word. englishKey both filters and normalises each English translation,
// and sides 1 marks the forward dictionary.
void ForeignEnglish::addForward(const FreedictEntry& entry, unsigned route, bool marksWordClasses) {
    if (!isUsableTerm(entry.head))
        return;
    for (const auto& t : entry.translations) {
        const auto key = englishKey(t);
        if (!key || !posAgree(entry.head.pos, t.pos))
            continue;
        const unsigned pos = (entry.head.pos | t.pos) & kWordClasses;
        // With marksWordClasses, a pair with no word class on either side whose English ends in
        // "ed" or "ing" is skipped.
        if (marksWordClasses && looksInflected(*key, pos))
            continue;
        add(entry.head.text, *key, pos, route, 1);
    }
}

// The head is English and each translation a foreign word; sides 2 marks the reverse dictionary. A
// link from both directions ends with sides 3, which pivotRowsFor treats as sure.
void ForeignEnglish::addReverse(const FreedictEntry& entry, unsigned route, bool marksWordClasses) {
    const auto key = englishKey(entry.head);
    if (!key)
        return;
    for (const auto& t : entry.translations) {
        if (!isUsableTerm(t) || !posAgree(entry.head.pos, t.pos))
            continue;
        const unsigned pos = (entry.head.pos | t.pos) & kWordClasses;
        if (marksWordClasses && looksInflected(*key, pos))
            continue;
        add(t.text, *key, pos, route, 2);
    }
}

// Each translation is a German word. Only its direct English links are borrowed, so through-German
// links never chain. sides 0 means these links count neither as forward nor as senses.
void ForeignEnglish::addThroughGerman(const FreedictEntry& entry, const ForeignEnglish& german) {
    if (!isUsableTerm(entry.head))
        return;
    for (const auto& t : entry.translations) {
        if (!isUsableTerm(t) || !posAgree(entry.head.pos, t.pos))
            continue;
        const auto* links = german.find(t.text);
        if (!links)
            continue;
        const unsigned pos = (entry.head.pos | t.pos) & kWordClasses;
        // The German word's hash, masked to 30 bits, is non-negative, so pivotRowsFor can turn it
        // into a negative evidence key.
        const long via = static_cast<long>(std::hash<std::string>{}(t.text) & 0x3fffffff);
        for (const auto& link : *links) {
            if (!(link.route & kDirect) || !posAgree(pos, link.pos))
                continue;
            // The English text is re-interned here, so the German side may use its own Interner.
            add(entry.head.text, german.english_.text(link.english), pos | link.pos, kThroughGerman, 0, via);
        }
    }
}

void ForeignEnglish::addSynonymsThroughGerman(const ForeignEnglish& german,
                                              const std::vector<std::vector<std::string>>& germanOf,
                                              std::size_t maxGerman) {
    for (const auto& word : order_) {
        // A copy, because add below can push into links_[word] while the loop runs. It also keeps
        // synonyms added in this pass from being spread again.
        const std::vector<Link> own = links_[word];
        for (const auto& link : own) {
            if (!(link.route & (kDirect | kThroughGerman)))
                continue;
            const auto e = static_cast<std::size_t>(link.english);
            // English numbers beyond germanOf have no German words.
            if (e >= germanOf.size())
                continue;
            const auto& germans = germanOf[e];
            for (std::size_t i = 0; i < germans.size() && i < maxGerman; ++i) {
                const auto* links = german.find(germans[i]);
                if (!links)
                    continue;
                // A synonym must be a direct link of the German word and differ from the English
                // word it came from. Shared word classes narrow pos to them; otherwise one side is
                // empty and the union is kept. noun|verb with noun gives noun, and noun with 0
                // gives noun.
                for (const auto& g : *links)
                    if ((g.route & kDirect) && g.english != link.english && posAgree(link.pos, g.pos))
                        add(word, english_.text(g.english), link.pos & g.pos & kWordClasses ? link.pos & g.pos : link.pos | g.pos,
                            kSynonym);
            }
        }
    }
}

const std::vector<Link>* ForeignEnglish::find(const std::string& foreign) const {
    const auto it = links_.find(foreign);
    return it == links_.end() ? nullptr : &it->second;
}

// byEnglish_ is indexed by English number and grows on demand. A repeated Czech word merges,
// keeping the smallest rank; a new link keeps only word-class bits.
void EnglishCzech::add(const std::string& englishKey, const std::string& czech, unsigned pos, int rank) {
    const auto e = static_cast<std::size_t>(english_.id(englishKey));
    if (byEnglish_.size() <= e)
        byEnglish_.resize(e + 1);
    const int c = czech_.id(czech);
    for (auto& link : byEnglish_[e]) {
        if (link.czech == c) {
            link.pos |= pos;
            link.rank = std::min(link.rank, rank);
            return;
        }
    }
    byEnglish_[e].push_back({c, pos & kWordClasses, rank});
}

// Negative or unseen numbers get one shared empty list, so callers can loop without checks.
const std::vector<CzechLink>& EnglishCzech::of(int english) const {
    static const std::vector<CzechLink> none;
    const auto e = static_cast<std::size_t>(english);
    return english >= 0 && e < byEnglish_.size() ? byEnglish_[e] : none;
}

std::vector<PivotRow> pivotRowsFor(const std::string& foreign, const ForeignEnglish& side, const EnglishCzech& czech,
                                   std::size_t minLinks, std::size_t maxRows, bool fallbacks) {
    const auto* links = side.find(foreign);
    if (!links)
        return {};
    // One per Czech word reached.
    struct Candidate {
        std::vector<int> english;
        std::size_t own = 0;        // links that are the word's own translations
        std::size_t ownSamePos = 0; // of them, with the word class given on both sides
        std::size_t samePos = 0;
        std::vector<long> evidence;
        std::size_t synonyms = 0;   // English words that are only synonyms through German
        std::size_t direct = 0;     // English words that the pair's own dictionaries give
        unsigned routes = 0;
        int bestRank = 1 << 30;
        std::size_t firstLink = 0;
        bool sure = false;          // a sure single link among the first two Czech words
        std::size_t forward = 0;    // English words that the foreign-English dictionary gives
        std::size_t senses = 0;     // the senses of the foreign word they come from
        std::vector<int> distinct;  // own English words, spellings of one another counted once
    };
    // ownLinks feeds the "only own link" sure case. hasForward records whether the forward
    // dictionary gives this word any direct link.
    std::size_t ownLinks = 0;
    bool hasForward = false;
    for (const auto& link : *links) {
        ownLinks += (link.route & (kDirect | kThroughGerman)) != 0;
        hasForward = hasForward || ((link.route & kDirect) && (link.sides & 1));
    }
    const auto& englishText = czech.english();
    std::map<int, Candidate> byCzech;
    for (std::size_t i = 0; i < links->size(); ++i) {
        const Link& link = (*links)[i];
        const bool own = (link.route & (kDirect | kThroughGerman)) != 0;
        // Sure: a direct link that both dictionaries give (sides 3), or the word's only own link.
        const bool sureLink = own && (link.route & kDirect) && (link.sides == 3 || ownLinks == 1);
        for (const auto& cz : czech.of(link.english)) {
            if (!posAgree(link.pos, cz.pos))
                continue;
            // The weaker tiers need the word class given on both sides.
            const bool samePos = (link.pos & cz.pos & kWordClasses) != 0;
            // std::map keyed by Czech number. firstLink records the first link index reaching each
            // Czech word, the last tie-break.
            auto [it, inserted] = byCzech.try_emplace(cz.czech);
            Candidate& c = it->second;
            if (inserted)
                c.firstLink = i;
            // Each English word is counted once per candidate.
            if (std::find(c.english.begin(), c.english.end(), link.english) == c.english.end()) {
                c.english.push_back(link.english);
                c.samePos += samePos;
                c.synonyms += link.route == kSynonym;
                c.direct += (link.route & kDirect) != 0;
                c.forward += (link.route & kDirect) && (link.sides & 1);
                c.senses += link.senses;
                // Evidence: an own English word, or one German word however
                // many English words it has.
                const long key = (link.route & kDirect) || link.via < 0 ? link.english : -2 - link.via;
                if (own && std::find(c.evidence.begin(), c.evidence.end(), key) == c.evidence.end()) {
                    c.evidence.push_back(key);
                    ++c.own;
                    c.ownSamePos += samePos;
                    const std::string& text = englishText.text(link.english);
                    // distinct counts "colour" and "color" once, while own counts them twice: own
                    // decides tier 1, and distinct ranks tiers 1 and 3.
                    if (std::none_of(c.distinct.begin(), c.distinct.end(),
                                     [&](int d) { return sameEnglish(englishText.text(d), text); }))
                        c.distinct.push_back(link.english);
                }
            }
            c.routes |= link.route;
            c.bestRank = std::min(c.bestRank, cz.rank);
            // rank ≤ 1 limits a sure link to the first two Czech words (ranks 0 and 1).
            c.sure = c.sure || (sureLink && samePos && cz.rank <= 1);
        }
    }
    struct Scored {
        PivotRow row;
        std::size_t links, senses, words;
        int routes, rank;
        std::size_t firstLink;
    };
    auto collect = [&](int tier) {
        std::vector<Scored> scored;
        for (auto& [c, cand] : byCzech) {
            // German words have many senses ("Stärke": starch, strength):
            // the weaker tiers need an English word of the pair's own
            // dictionaries.
            const bool fits = tier == 1   ? cand.own >= minLinks
                              : tier == 2 ? cand.direct >= 1 && cand.synonyms >= 1
                                          : cand.sure;
            // When the forward dictionary gives the word direct links, a candidate without a
            // forward English word is dropped in every tier.
            if (!fits || (hasForward && cand.forward == 0))
                continue;
            PivotRow row;
            row.foreign = foreign;
            row.czech = czech.czech().text(c);
            row.routes = cand.routes;
            row.tier = tier;
            row.own = cand.own;
            row.direct = cand.direct;
            for (int e : cand.english)
                row.englishWords.push_back(czech.english().text(e));
            // 2 when both direct and through-German routes reached the Czech word.
            const int routes = (cand.routes & kDirect ? 1 : 0) + (cand.routes & kThroughGerman ? 1 : 0);
            // Tier 2 scores all English words, synonyms included; the other tiers score distinct
            // ones.
            scored.push_back({std::move(row), tier == 2 ? cand.english.size() : cand.distinct.size(), cand.senses,
                              wordCount(czech.czech().text(c)), routes, cand.bestRank, cand.firstLink});
        }
        return scored;
    };
    std::size_t limit = maxRows;
    auto scored = collect(1);
    // Fallback tiers run only when the tier above found nothing, and cap the rows at 4, then 2,
    // never above maxRows.
    if (scored.empty() && fallbacks) {
        scored = collect(2);
        limit = std::min<std::size_t>(maxRows, 4);
    }
    if (scored.empty() && fallbacks) {
        scored = collect(3);
        limit = std::min<std::size_t>(maxRows, 2);
    }
    // The single-word test only separates one word from a phrase. 1 against 3 words puts the
    // single word first, while phrases of 2 and 3 words tie and fall through to rank.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.links != b.links)
            return a.links > b.links;
        if (a.senses != b.senses)
            return a.senses > b.senses;
        if (a.routes != b.routes)
            return a.routes > b.routes;
        if ((a.words > 1) != (b.words > 1))
            return a.words < b.words;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.firstLink < b.firstLink;
    });
    std::vector<PivotRow> rows;
    for (auto& s : scored) {
        if (rows.size() >= limit)
            break;
        rows.push_back(std::move(s.row));
    }
    return rows;
}

std::string pivotNote(const PivotRow& row) {
    std::string note = "angl. ";
    // At most four words: five English words give "angl. " and the first four.
    for (std::size_t i = 0; i < row.englishWords.size() && i < 4; ++i) {
        if (i)
            note += ", ";
        note += row.englishWords[i];
    }
    return note;
}

}  // namespace lexara::pivot
