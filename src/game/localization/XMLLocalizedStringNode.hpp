// One entry of the string table: an id and its text in each language of the resource.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace shardsight::game {

struct XMLLocalizedStringNode {
  using TextField = std::optional<std::string> XMLLocalizedStringNode::*;

  // Absent where the element (or, for the id, the attribute) is missing.
  std::optional<std::string> id;
  std::optional<std::string> en;
  std::optional<std::string> sk;
  std::optional<std::string> es;
  std::optional<std::string> pt;
  std::optional<std::string> it;
  std::optional<std::string> de;
  std::optional<std::string> fr;
  std::optional<std::string> ru;
  std::optional<std::string> chn;
  std::optional<std::string> chns;

  // The language fields by their element name, which is also their language code.
  static const std::array<std::pair<std::string_view, TextField>, 10>& TextFields();

  // The text of the field named `code`; absent for a name that is no field.
  const std::optional<std::string>& Text(std::string_view code) const;
};

}  // namespace shardsight::game
