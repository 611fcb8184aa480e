#pragma once

#include <string>

namespace Vellamore::Tests {

// Wraps every glossary word of GameFiles/WordDefinition.xml in the text in a WordDef tag, longest words
// first, with the player's tagging pattern (look-behind and a conditional group, so PCRE2).
std::string TagGlossaryWords(const std::string& text);

} // namespace Vellamore::Tests
