#pragma once
// The errors of the writing half of the engine: a jet::Error whose message is
// meant for the person using the program, so it names the file, table or
// column at fault. Catch jet::Error to handle reading and writing alike.

#include "jet/base/Error.h"

#include <string>

namespace jet::writer {

class WriteError : public jet::Error {
public:
    explicit WriteError(std::string message, ErrorKind kind = ErrorKind::Refused)
        : jet::Error(jet::Error::forUser(std::move(message), kind))
    {
    }
    // A failure the reader found, with its reason, kind, table and page.
    explicit WriteError(const jet::Error& e) : jet::Error(jet::Error::forUser(e)) {}
};

// A change that is made (its journal is removed, or the new file is in
// place) but whose last step, flushing the folder, failed: the change stands
// and is seen by every reader, but a power cut may still undo it. Callers
// must not report it as a change that was not made.
class CommittedButUnflushed : public WriteError {
public:
    explicit CommittedButUnflushed(std::string message)
        : WriteError(jet::Error::committedButUnflushed(std::move(message)))
    {
    }
};

} // namespace jet::writer
