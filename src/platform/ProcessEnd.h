#pragma once
// Ends the process at once: no further event, handler or window code runs.

#include "platform/ProgramEnd.h"

namespace platform {

class ProcessEnd : public ProgramEnd {
public:
    [[noreturn]] void end(int exitStatus) override;
    bool ended() const override { return false; }
};

} // namespace platform
