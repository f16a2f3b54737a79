// Locale names through ICU (the desktop's).
#include "engine/platform/LocaleNames.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace shardsight::engine {

// Both functions ask ICU: this one turns a locale id into its language's English name ("de_AT"
// gives "German"), the other reports the default locale's id.
std::string english_display_language(std::string_view locale_id) {
  const icu::Locale locale(std::string(locale_id).c_str());
  // An id with no language part, such as "_US", gives an empty string.
  if (locale.isBogus() || *locale.getLanguage() == '\0') return {};
  icu::UnicodeString display;
  locale.getDisplayLanguage(icu::Locale::getUS(), display);
  std::string name;
  display.toUTF8String(name);
  return name;
}

std::string system_locale() {
  return icu::Locale::getDefault().getName();
}

}  // namespace shardsight::engine
