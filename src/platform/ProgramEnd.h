#pragma once
// Ends the program. The real one never returns; the test one records the call
// and returns, so every caller must stop its own remaining steps right after
// calling end() (return at once, or return false to its caller).

namespace platform {

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void end(int exitStatus) = 0;
    // True once end() has been called (only ever seen by code under test).
    virtual bool ended() const = 0;
};

// Exit status of a run stopped by a missing language or dictionary file.
constexpr int kExitMissingFile = 1;

} // namespace platform
