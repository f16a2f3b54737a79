// Unicode case mappings through ICU (the desktop's).
#include "engine/platform/TextCase.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace shardsight::engine {
namespace {

std::string utf8_of(const icu::UnicodeString& letters) {
  std::string text;
  letters.toUTF8String(text);
  return text;
}

icu::Locale locale_of(std::string_view language) {
  return icu::Locale(std::string(language).c_str());
}

}  // namespace

std::string upper_case(std::string_view utf8, std::string_view language) {
  return utf8_of(icu::UnicodeString::fromUTF8(utf8).toUpper(locale_of(language)));
}

std::string lower_case(std::string_view utf8, std::string_view language) {
  return utf8_of(icu::UnicodeString::fromUTF8(utf8).toLower(locale_of(language)));
}

std::string title_case(std::string_view utf8, std::string_view language) {
  const icu::Locale locale = locale_of(language);
  // ICU's word boundaries split at white space, line breaks and punctuation.
  return utf8_of(icu::UnicodeString::fromUTF8(utf8).toLower(locale).toTitle(nullptr, locale));
}

}  // namespace shardsight::engine
