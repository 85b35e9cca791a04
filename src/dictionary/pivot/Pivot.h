// Translation through English: a foreign word and a Czech word are paired
// when at least two different English words link them, with word classes
// that agree. The foreign side comes from a FreeDict pair in both
// directions (and, for Italian and Spanish, through German as well); the
// Czech side from the English-Czech dictionary.
#pragma once

#include "FreedictEntry.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace lexara::pivot {

// Gives each distinct text a number.
class Interner {
public:
    int id(const std::string& text);
    int find(const std::string& text) const;   // -1 when unknown
    const std::string& text(int id) const { return texts_[static_cast<std::size_t>(id)]; }
    std::size_t size() const { return texts_.size(); }

private:
    std::unordered_map<std::string, int> ids_;
    std::vector<std::string> texts_;
};

// Where a link between a foreign and an English word came from.
// kSynonym: an English word that shares a German translation with one of
// the foreign word's own English words ("condition" -> Bedingung ->
// "stipulation"); it can confirm a pair but never make one alone.
enum Route : unsigned { kDirect = 1, kThroughGerman = 2, kSynonym = 4 };

struct Link {
    int english = -1;
    unsigned pos = 0;
    unsigned route = 0;
    unsigned sides = 0;     // 1: the foreign-English dictionary gives it, 2: the English-foreign one
    long via = -1;          // through German only: the German word, so that the
                            // English words of one German word count once
    unsigned senses = 0;    // how many entries of the foreign-English dictionary give it
};

// Whether two sets of part-of-speech bits may name the same word: when
// either gives no word class, or they share one.
bool posAgree(unsigned a, unsigned b);

// The English words of every foreign word of one language.
class ForeignEnglish {
public:
    explicit ForeignEnglish(Interner& english) : english_(english) {}

    // Adds one link; repeated links merge their bits.
    void add(const std::string& foreign, const std::string& englishKey, unsigned pos, unsigned route,
             unsigned sides = 0, long via = -1);

    // A dictionary from the foreign language to English, and one from
    // English to the foreign language. marksWordClasses: the dictionary
    // gives the word class of every word, so that a pair without one links
    // inflected forms.
    void addForward(const FreedictEntry& entry, unsigned route, bool marksWordClasses);
    void addReverse(const FreedictEntry& entry, unsigned route, bool marksWordClasses);

    // A dictionary from the foreign language to German: each German word's
    // English words become the foreign word's, marked kThroughGerman.
    void addThroughGerman(const FreedictEntry& entry, const ForeignEnglish& german);

    // Adds the English synonyms through German (kSynonym) of every word's
    // own English words; germanOf lists the German words of each English
    // word (by its number). At most maxGerman German words of each.
    void addSynonymsThroughGerman(const ForeignEnglish& german,
                                  const std::vector<std::vector<std::string>>& germanOf, std::size_t maxGerman = 6);

    const std::vector<Link>* find(const std::string& foreign) const;
    const std::vector<std::string>& words() const { return order_; }

private:
    Interner& english_;
    std::unordered_map<std::string, std::vector<Link>> links_;
    std::vector<std::string> order_;
};

// The Czech words of every English word, each with its place in the
// English-Czech dictionary's own order (0 = first) for the tie-break.
struct CzechLink {
    int czech = -1;
    unsigned pos = 0;
    int rank = 0;
};

class EnglishCzech {
public:
    EnglishCzech(Interner& english, Interner& czech) : english_(english), czech_(czech) {}
    void add(const std::string& englishKey, const std::string& czech, unsigned pos, int rank);
    const std::vector<CzechLink>& of(int english) const;
    const Interner& czech() const { return czech_; }
    const Interner& english() const { return english_; }

private:
    Interner& english_;
    Interner& czech_;
    std::vector<std::vector<CzechLink>> byEnglish_;
};

struct PivotRow {
    std::string foreign;
    std::string czech;
    std::vector<std::string> englishWords;   // the words that link them
    unsigned routes = 0;
    int tier = 1;                 // 1: two own links, 2: one and a synonym, 3: a sure single link
    std::size_t own = 0;          // own English words (one German word counted once)
    std::size_t direct = 0;       // English words the pair's own dictionaries give
};

// The pairs of one foreign word, best first. A pair needs two English words
// that link it, both the foreign word's own translations (English words
// reached through one German word count as one). Only when a word
// has no such pair: one own translation and one English synonym through
// German (at most 4 rows); and failing that, a sure single link, an
// English word that both dictionaries of the pair give (or the only one
// there is), with its first two Czech words (at most 2 rows). Within a
// tier: more links first, English words that are spellings of one another
// ("woolly", "wooly") or one inside the other ("intercourse", "sexual
// intercourse") counted once; then the Czech word reached through English
// words of more senses of the foreign word; both routes before one, single
// words before phrases, then the place of the Czech word in the
// English-Czech order. When the foreign-English dictionary has the word, a
// pair needs one English word from it: a link that only the
// English-foreign dictionary gives is often a phrase cut short there
// ("right away" -> inmediatamente filed under "right").
std::vector<PivotRow> pivotRowsFor(const std::string& foreign, const ForeignEnglish& side, const EnglishCzech& czech,
                                   std::size_t minLinks = 2, std::size_t maxRows = 10, bool fallbacks = true);

// The note of a pivot row: "angl. competition, contest".
std::string pivotNote(const PivotRow& row);

}  // namespace lexara::pivot
