#pragma once
// Where the program keeps what it writes: Quorvi.ini and data/ with the
// dictionaries. A writable application folder (the build folder, a portable
// copy) keeps them itself. An installed one that the user cannot write sends
// them to the user's own folder, $XDG_DATA_HOME/lexara (by default
// ~/.local/share/lexara), where the shipped dictionaries are copied on the
// first start. Language files and the help file always stay in the
// application folder.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Whether this user can create files in a folder.
using WritableCheck = std::function<bool(const QString& folder)>;

// Tries it: creates and removes a file in the folder.
bool canCreateFilesIn(const QString& folder);

// $XDG_DATA_HOME/lexara, or ~/.local/share/lexara without it.
QString userDataFolder();

// The application folder when it can be written, else userFolder.
QString chooseDataFolder(const QString& appFolder, const QString& userFolder,
                         const WritableCheck& writable = canCreateFilesIn);

struct DataFolderSetup {
    QStringList copied;   // dictionaries copied from the application folder
    QStringList failures; // what could not be made or copied, one line each
};

// Makes dataFolder and its data/ when missing and copies into data/ each
// shipped dictionary (data/*.mdb of the application folder) that it does not
// hold yet. A dictionary already there is never replaced: it may hold the
// user's edits. A copy lands whole or not at all. Nothing to do when the two
// folders are the same.
DataFolderSetup prepareDataFolder(const QString& appFolder, const QString& dataFolder);

} // namespace platform
