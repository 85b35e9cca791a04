// Turns the HTML-like markup of dictionary sources (HTML, Pango, XDXF) into
// plain text: tags go, block tags become line breaks, entities are decoded.
#pragma once

#include <string>
#include <string_view>

namespace lexara::import {

// Removes tags and decodes entities. Tags that end a block (br, p, div, li,
// tr, dd, dt) leave a line break; with keepSourceBreaks false, the source's
// own line breaks count as blanks, the way HTML treats them. A '<' that does
// not open a tag and an unknown entity stay as they are.
std::string markupToText(std::string_view markup, bool keepSourceBreaks = true);

// Decodes the entities only (&amp; &lt; &#233; &#xE9; &nbsp; ...).
std::string decodeEntities(std::string_view text);

// Decodes numeric character references (&#8211; &#x2013;) only. Some
// sources escape their markup twice ("&amp;#8211;"), and leave such
// references in plain-text headwords; a dictionary word never means them
// literally.
std::string decodeNumericReferences(std::string_view text);

// Takes the backslash off quotes that a source escaped as in a program
// text: "ain\'t" -> "ain't", "\"sud\"" -> "\"sud\"".
std::string unescapeQuotes(std::string_view text);

// Rewrites the English-Czech dictionary's marks of the English word,
// "{en abacus}" and "{en;cz joint}", to "angl. abacus" and "angl. joint".
// Other braces ("{}" as a symbol) stay.
std::string rewriteLanguageMarks(std::string_view text);

}  // namespace lexara::import
