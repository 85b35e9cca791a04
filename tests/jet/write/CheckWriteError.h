/*
 * Gives tests one macro that checks a call the writer should refuse three ways: that it throws at
 * all, that the jet::Error is one meant for the user, and that its message holds the expected
 * words.
 */
#pragma once
// Runs the statement and expects a jet::Error for the user (the writer's
// error, see Error.h) whose message holds `part`.

#include "Check.h"
#include "jet/base/Error.h"

#include <string>

// The do/while(0) lets the macro stand as one statement, even after an unbraced if. `part` is
// matched as a plain substring of what(), so a short part can match inside a longer message. An
// exception other than jet::Error is not caught here and leaves through the caller.
#define CHECK_WRITE_ERROR(statement, part)                                                                          \
    do {                                                                                                           \
        try {                                                                                                      \
            statement;                                                                                             \
            check::fail(__FILE__, __LINE__, "no jet::Error from " #statement);                                     \
        } catch (const jet::Error& check_e) {                                                                      \
            if (!check_e.isForUser())                                                                              \
                check::fail(__FILE__, __LINE__, std::string("not an error for the user: ") + check_e.what());       \
            if (std::string(check_e.what()).find(part) == std::string::npos)                                       \
                check::fail(__FILE__, __LINE__, std::string("error without \"") + (part) + "\": " + check_e.what()); \
        }                                                                                                          \
    } while (0)
