#pragma once
// Hands a file or an address to the desktop, which opens it with the program
// the user has chosen for it.

#include <QString>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web or mail address, or a file given by its full path.
    // Gives whether the desktop took it; callers may ignore the answer.
    virtual bool open(const QString& target) = 0;
};

} // namespace platform
