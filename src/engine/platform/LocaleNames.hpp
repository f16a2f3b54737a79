// What the device language needs from the platform's locale data (ICU on the desktop, the
// browser's in the web build).
#pragma once

#include <string>
#include <string_view>

namespace shardsight::engine {

// The English name of the language of a locale without encoding ("de_DE", "de-AT", "pt"):
// "German", "Portuguese"; empty when the locale names no language the platform knows.
std::string english_display_language(std::string_view locale);

// The locale the system (or the browser) runs in, such as "de_DE" or "de-DE".
std::string system_locale();

}  // namespace shardsight::engine
