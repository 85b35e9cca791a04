#pragma once
// The message for a change (a save or a removal) that the dictionary file did not take: that
// nothing was stored, and why, in the words of someone using the program
// rather than those of the database engine.

#include "dictionary/store/CursorError.h"

#include <QString>

namespace ui {

enum class RefusedChange { Save, Removal };

QString saveRefusedText(const dictionary::CursorError& failure, RefusedChange change = RefusedChange::Save);

} // namespace ui
