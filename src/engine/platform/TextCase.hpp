// Unicode case mappings of a language, as the platform provides them (ICU on the desktop, the
// browser's own in the web build).
#pragma once

#include <string>
#include <string_view>

namespace shardsight::engine {

// UTF-8 in, UTF-8 out, by the full case mappings of the language (a code such as "de" or "tr"),
// so "Straße" becomes "STRASSE" and Turkish "i" becomes "İ".
std::string upper_case(std::string_view utf8, std::string_view language);
std::string lower_case(std::string_view utf8, std::string_view language);
// Every word, after white space, line breaks or punctuation, with a capital first letter and a
// lower-case rest.
std::string title_case(std::string_view utf8, std::string_view language);

}  // namespace shardsight::engine
