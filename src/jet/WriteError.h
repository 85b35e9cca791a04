#pragma once
// The errors of the writing half of the engine: a jet::Error whose message is
// meant for the person using the program, so it names the file, table or
// column at fault. Catch jet::Error to handle reading and writing alike.

#include "jet/Error.h"

#include <string>

namespace jet::writer {

class WriteError : public jet::Error {
public:
    explicit WriteError(std::string message, ErrorKind kind = ErrorKind::Refused)
        : jet::Error(std::string(), std::move(message), kind)
    {
    }
    // A failure the reader found, with its reason, kind, table and page.
    explicit WriteError(const jet::Error& e) : jet::Error(e) {}
};

} // namespace jet::writer
