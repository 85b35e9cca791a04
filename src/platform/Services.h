#pragma once
// What the windows need from outside themselves, handed to them when they are
// made: the real pieces in the program, recording ones in the tests.

#include "platform/HoldClock.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramEnd.h"
#include "platform/Shell.h"
#include "platform/Speech.h"

#include <QString>

namespace platform {

struct Services {
    MessageBoxes* messages = nullptr;
    Shell* shell = nullptr;
    ProgramEnd* end = nullptr;
    HoldClock* clock = nullptr;
    // The application folder: every file of the program is found from it.
    // No trailing separator, except for the root folder itself.
    QString appFolder;
    // Where Quorvi.ini and data/ (the dictionaries) are: the application
    // folder, or the user's own folder when that cannot be written (see
    // DataFolder.h). Same rules of form as appFolder.
    QString dataFolder = appFolder;
    // Speaking words; none: no engine.
    Speech* speech = nullptr;
};

// The full path of a file given relative to the application folder; one
// separator between the two, also when the folder is the root.
QString appPath(const QString& appFolder, const QString& relative);

} // namespace platform
