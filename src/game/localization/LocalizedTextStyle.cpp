// How a localised label turns a stored text into the text it shows, with ICU's case mappings.
#include "game/localization/LocalizedTextStyle.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace shardsight::game {
namespace {

std::string with_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'n') {
      out += '\n';
      ++at;
    } else {
      out += text[at];
    }
  }
  return out;
}

}  // namespace

std::string StyleLocalizedText(std::string_view text, CASE_TYPE caseType,
                               std::string_view languageCode) {
  std::string broken = with_line_breaks(text);
  if (caseType != CASE_TYPE::UPPER_FIRST && caseType != CASE_TYPE::LOWER &&
      caseType != CASE_TYPE::UPPER) {
    return broken;
  }

  const icu::Locale locale(std::string(languageCode).c_str());
  icu::UnicodeString letters = icu::UnicodeString::fromUTF8(broken);
  switch (caseType) {
    case CASE_TYPE::UPPER:
      letters.toUpper(locale);
      break;
    case CASE_TYPE::LOWER:
      letters.toLower(locale);
      break;
    // ICU's word boundaries split at white space, line breaks and punctuation.
    case CASE_TYPE::UPPER_FIRST:
      letters.toLower(locale).toTitle(nullptr, locale);
      break;
    case CASE_TYPE::UNFORMATTED:
      break;
  }
  std::string styled;
  letters.toUTF8String(styled);
  return styled;
}

}  // namespace shardsight::game
