#pragma once
// Runs the statement and expects a jet::writer::WriteError whose message
// holds `part`.

#include "Check.h"
#include "jet/base/WriteError.h"

#include <string>

#define CHECK_WRITE_ERROR(statement, part)                                                                          \
    do {                                                                                                           \
        try {                                                                                                      \
            statement;                                                                                             \
            check::fail(__FILE__, __LINE__, "no WriteError from " #statement);                                     \
        } catch (const jet::writer::WriteError& check_e) {                                                         \
            if (std::string(check_e.what()).find(part) == std::string::npos)                                       \
                check::fail(__FILE__, __LINE__, std::string("error without \"") + (part) + "\": " + check_e.what()); \
        }                                                                                                          \
    } while (0)
