#pragma once
// The review schedule: SuperMemo's SM-2 (Wozniak, 1990), as published. Each
// entry reviewed has its number of successful repetitions, its interval in
// days, its ease factor and the time it is due; a grade moves them on.
// An entry of a list never reviewed is due at once.
//
// Grades map onto SM-2's quality of response: again 1 (forgotten: the
// repetitions start over), hard 3, good 4, easy 5.

#include "userdata/EntryKey.h"

#include <optional>
#include <vector>

namespace userdata {

class UserDatabase;

enum class Grade { Again, Hard, Good, Easy };

struct Schedule {
    int repetitions = 0;
    int intervalDays = 0;
    double ease = 2.5;
    qint64 due = 0; // seconds since the epoch
};

constexpr qint64 kDay = 24 * 60 * 60;

// SM-2's next schedule after a grade given at now.
Schedule nextSchedule(const Schedule& current, Grade grade, qint64 now);

// A typed answer against the expected one: letter case, accents and blanks
// at the ends do not count; the expected text may hold several answers
// split by commas or semicolons, any one of which is right.
bool answerMatches(const QString& typed, const QString& expected);

class Review {
public:
    explicit Review(UserDatabase& database);

    // The entries of the list due at now: never reviewed, or due by then;
    // the longest due first, those never reviewed in the order added.
    std::vector<EntryKey> due(qint64 list, qint64 now) const;
    // How many entries of any list are due at now (each entry once).
    int dueCount(qint64 now) const;
    std::optional<Schedule> schedule(const EntryKey& key) const;
    // Grades the entry: its next schedule stored. False when the database failed.
    bool grade(const EntryKey& key, Grade grade, qint64 now);

private:
    UserDatabase& database_;
};

} // namespace userdata
