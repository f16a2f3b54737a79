// English names of locales' languages, and the values of the system-language setting.
#include "engine/platform/DeviceLanguage.hpp"

#include "engine/platform/LocaleNames.hpp"

#include <algorithm>
#include <cctype>

namespace shardsight::engine {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The locale name without its encoding and modifier ("C.UTF-8" is the C locale).
std::string_view base_of(std::string_view locale_id) {
  return locale_id.substr(0, locale_id.find_first_of(".@"));
}

// The values of the platform's system-language setting, between single spaces; display names
// that the platform gives for other languages ("Swahili") are no value and end up as "Unknown".
constexpr std::string_view system_languages =
    " Afrikaans Arabic Basque Belarusian Bulgarian Catalan Chinese Czech Danish Dutch English"
    " Estonian Faroese Finnish French German Greek Hebrew Hindi Hungarian Icelandic Indonesian"
    " Italian Japanese Korean Latvian Lithuanian Norwegian Polish Portuguese Romanian Russian"
    " SerboCroatian Slovak Slovenian Spanish Swedish Thai Turkish Ukrainian Vietnamese"
    " ChineseSimplified ChineseTraditional Unknown ";

}  // namespace

std::string english_language_name(std::string_view locale_id) {
  const std::string_view base = base_of(locale_id);
  if (equals_ignoring_case(base, "C") || equals_ignoring_case(base, "POSIX")) return "English";
  const std::string name = english_display_language(base);
  return name.empty() ? "English" : name;
}

bool is_system_language(std::string_view name) {
  if (name.empty() || name.find(' ') != std::string_view::npos) return false;
  return system_languages.find(" " + std::string(name) + " ") != std::string_view::npos;
}

}  // namespace shardsight::engine
