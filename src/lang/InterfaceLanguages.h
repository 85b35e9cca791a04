#pragma once
// The seven interface languages, in the order of the Language menu: the base
// name of each one's language file in lang/ (the name the settings keep) and
// its menu entry.

#include "lang/TextTable.h"

#include <QString>

#include <array>

namespace lang {

struct InterfaceLanguage {
    const char* name;       // lang/<name>.abc
    const char* entryName;  // the menu entry's object name
    TextId entry;
};

inline constexpr std::array<InterfaceLanguage, 7> kInterfaceLanguages = {{
    {"Czech", "mLcz", ids::mLcz},
    {"English", "mLen", ids::mLen},
    {"France", "mLfr", ids::mLfr},
    {"Germany", "mLde", ids::mLde},
    {"Italy", "mLit", ids::mLit},
    {"Spain", "mLsp", ids::mLsp},
    {"Universal", "mLun", ids::mLun},
}};

// The row whose name equals name exactly, letter case included; -1 for none.
int interfaceLanguageOf(const QString& name);

} // namespace lang
