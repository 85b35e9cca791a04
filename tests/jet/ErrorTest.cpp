// The engine's exception: its message, and the marks that tell a caller
// whether the message is complete for the user and whether the change it
// reports was made.

#include <string>

#include "Check.h"

namespace {

// Each case builds the error one way and states the message and the three marks it must report.
TEST(marks_and_message_of_each_way_to_make_an_error)
{
    // The reading side's error carries a file name, and what() puts that name first as "a.mdb: ".
    jet::Error reader("a.mdb", "page 7 is out of range", jet::ErrorKind::Damaged);
    // The setters return the error itself, so they can be chained.
    reader.setTable("Slovicka").setPage(7);
    struct Case {
        const char* what;
        jet::Error error;
        std::string message;
        jet::ErrorKind kind;
        bool forUser;
        bool committed;
    };
    // The cases expect within() to insert its context after the file name and to clear the
    // for-user mark. They also expect a committed change to stay committed.
    const Case cases[] = {
        {"the reading half's", reader, "a.mdb: page 7 is out of range", jet::ErrorKind::Damaged, false, false},
        {"below the file layer", jet::Error("no row"), "no row", jet::ErrorKind::Damaged, false, false},
        {"for the user", jet::Error::forUser("table T has no column named c"), "table T has no column named c",
         jet::ErrorKind::Refused, true, false},
        {"for the user, of a kind", jet::Error::forUser("a row is damaged", jet::ErrorKind::Damaged),
         "a row is damaged", jet::ErrorKind::Damaged, true, false},
        {"the reader's, passed on", jet::Error::forUser(reader), "a.mdb: page 7 is out of range",
         jet::ErrorKind::Damaged, true, false},
        {"committed but unflushed", jet::Error::committedButUnflushed("a.mdb was made, but not flushed"),
         "a.mdb was made, but not flushed", jet::ErrorKind::InputOutput, true, true},
        {"seen from further out", jet::Error::forUser(reader).within("table \"T\""),
         "a.mdb: table \"T\": page 7 is out of range", jet::ErrorKind::Damaged, false, false},
        {"a committed change, from further out", jet::Error::committedButUnflushed("made").within("insert", "b.mdb"),
         "b.mdb: insert: made", jet::ErrorKind::InputOutput, false, true},
    };
    for (const Case& c : cases) {
        // On a mismatch the case's name and the actual message are reported, so the failing way of
        // construction can be identified.
        if (c.error.what() != c.message)
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": " + c.error.what());
        // Kind and both marks are checked together, so any mismatch gives one failure for the
        // case.
        if (c.error.kind() != c.kind || c.error.isForUser() != c.forUser || c.error.isCommitted() != c.committed)
            check::fail(__FILE__, __LINE__, std::string(c.what) + ": kind or marks");
    }
    // Passed on or seen from further out, the table and page stay.
    for (const jet::Error& e : {jet::Error::forUser(reader), reader.within("x")}) {
        // Table and page are checked on a copy passed through forUser and on one wrapped by
        // within.
        CHECK_EQ(e.table(), std::string("Slovicka"));
        CHECK(e.page() == 7u);
    }
}

} // namespace

CHECK_MAIN()
