#pragma once
// The tables of irregular forms, as text: see each table's own comment for
// its layout.

namespace dictionary::forms {

extern const char* const kGermanVerbs;
extern const char* const kFrenchForms;
extern const char* const kItalianForms;
extern const char* const kSpanishForms;
extern const char* const kEnglishForms;
extern const char* const kCzechForms;

} // namespace dictionary::forms
