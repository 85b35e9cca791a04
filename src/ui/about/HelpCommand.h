#pragma once
// The help command: opens the help file Quorvi.chm from the application
// folder with the desktop's help viewer, or says that it is missing.

#include <QString>

namespace platform {
struct Services;
}

namespace ui::about {

inline const QString kHelpFileName = QStringLiteral("Quorvi.chm");

// The help file's full path in the application folder.
QString helpFilePath(const QString& appFolder);
// The message shown when the help file is missing; its lines are joined by
// CR LF and it does not follow the interface language.
QString missingHelpMessage(const QString& helpPath);

void runHelpCommand(const platform::Services& services);

} // namespace ui::about
