#pragma once
// The table every dictionary file holds: Slovicka, with an autonumber ID and
// three texts of up to 255 characters (the foreign word, the Czech word and a
// note), as the program's files have always had it.

#include "jet/Jet.h"

namespace lexara::import {

inline constexpr const char* kWordTableName = "Slovicka";

jet::writer::NewTable wordTable();

} // namespace lexara::import
