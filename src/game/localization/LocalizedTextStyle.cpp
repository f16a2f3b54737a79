// How a localised label turns a stored text into the text it shows, with the platform's case
// mappings.
#include "game/localization/LocalizedTextStyle.hpp"

#include "engine/platform/TextCase.hpp"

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
  // Values outside the enumeration leave the letters as they are.
  switch (caseType) {
    case CASE_TYPE::UPPER:
      return engine::upper_case(broken, languageCode);
    case CASE_TYPE::LOWER:
      return engine::lower_case(broken, languageCode);
    case CASE_TYPE::UPPER_FIRST:
      return engine::title_case(broken, languageCode);
    case CASE_TYPE::UNFORMATTED:
      break;
  }
  return broken;
}

}  // namespace shardsight::game
