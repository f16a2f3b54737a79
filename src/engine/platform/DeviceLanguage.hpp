// The device's language, named in English ("German"), and the platform's set of language names.
#pragma once

#include <string>
#include <string_view>

namespace shardsight::engine {

// English name of a locale's language: "de_DE" and "de_AT.UTF-8" give "German". The "C" and
// "POSIX" locales, and a locale without a language, give "English".
std::string english_language_name(std::string_view locale_id);

// The installed platform's language when it names one (the --lang option), otherwise the system
// locale's (Platform.hpp).
std::string device_language();

// Whether the name is one of the platform's system-language values ("German",
// "ChineseSimplified", "Unknown"...). Names match exactly, case included.
bool is_system_language(std::string_view name);

}  // namespace shardsight::engine
