// How a localised label turns a stored text into the text it shows.
#pragma once

#include <string>
#include <string_view>

namespace shardsight::game {

// Stored as int by the scene; values other than 1 to 3 leave the letters as they are.
enum class CASE_TYPE : int { UPPER_FIRST = 1, LOWER = 2, UPPER = 3, UNFORMATTED = 4 };

// The two characters backslash and n become line breaks, then the letters take the style's case
// by the full Unicode case mappings of the language (a code such as "de"). `UPPER_FIRST` gives
// every word, after white space, line breaks or punctuation, a capital and a lower-case rest.
std::string StyleLocalizedText(std::string_view text, CASE_TYPE caseType,
                               std::string_view languageCode);

}  // namespace shardsight::game
