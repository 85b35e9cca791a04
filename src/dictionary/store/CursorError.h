#pragma once
// A failure of the record cursor: a number, as the database engine numbers
// its failures, and a description meant for the user, which names the file
// and the reason when the file is at fault.

#include <cstdint>
#include <string>

namespace dictionary {

struct CursorError {
    // The numbers this program gives out.
    enum Number : std::int16_t {
        NothingPending = 3020,    // Update or CancelUpdate with nothing to store
        NoCurrentRow = 3021,      // a move or Delete without a row to act on
        FileNotFound = 3024,      // the database file is not there
        ReadOnly = 3027,          // the file cannot be written
        CannotOpen = 3051,        // the file exists but cannot be opened
        NoSuchTable = 3078,       // the file has no table Slovicka
        NotValidBookmark = 3159,  // the bookmark names no row of the cursor
        RowDeleted = 3167,        // the row was removed
        WriteRefused = 3197,      // the engine refused the change
        NotADatabase = 3343,      // damaged, encrypted, not an Access file
        NoDatabase = 3420,        // the cursor has no file yet
        Busy = 3260,              // another program holds the file's lock past the wait allowed
        ChangedElsewhere = 3218,  // the file was replaced, or the row changed, since the cursor read it
        EmptyEntry = 3315,        // a row with none of its three fields filled in
    };

    std::int16_t number = 0;
    std::string description;
};

} // namespace dictionary
