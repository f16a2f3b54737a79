// The string table document: its root element holds the list of entries.
#pragma once

#include "game/localization/XMLLocalizedStringNode.hpp"

#include <string_view>
#include <vector>

namespace shardsight::game {

struct XMLLocalizedStringContainer {
  // In document order.
  std::vector<XMLLocalizedStringNode> xmlLocalizedStringNodes;

  // Reads a whole document from its bytes, in the encoding that its byte-order mark or XML
  // declaration names (UTF-8 when neither does). Throws std::runtime_error saying what is wrong
  // when the bytes are no such document.
  static XMLLocalizedStringContainer Read(std::string_view bytes);
};

}  // namespace shardsight::game
