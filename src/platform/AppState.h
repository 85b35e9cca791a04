#pragma once
// The two values that live for the whole run: the interface language (the base
// name of its language file) and the current dictionary's code (the base name
// of its database file).

#include <QString>

namespace platform {

struct AppState {
    QString currentLanguage;
    QString currentDictionary;
};

} // namespace platform
