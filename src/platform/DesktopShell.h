#pragma once
// Opens files and addresses with the desktop's own programs.

#include "platform/Shell.h"

namespace platform {

class DesktopShell : public Shell {
public:
    bool open(const QString& target) override;
};

} // namespace platform
