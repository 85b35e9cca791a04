#include "platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void ProcessEnd::end(int exitStatus)
{
    // Files the program writes are complete before it gets here (the settings
    // are committed synchronously); only the standard streams need flushing.
    // _Exit skips Qt's teardown, which would otherwise run window code.
    std::fflush(nullptr);
    std::_Exit(exitStatus);
}

} // namespace platform
