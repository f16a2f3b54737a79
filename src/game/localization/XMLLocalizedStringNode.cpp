// One entry of the string table.
#include "game/localization/XMLLocalizedStringNode.hpp"

namespace shardsight::game {

// Ties each language code to its field in one table, used by read_node to write and by Text to
// read, so a new language needs a field, a row and a larger array size.
const std::array<std::pair<std::string_view, XMLLocalizedStringNode::TextField>, 10>&
XMLLocalizedStringNode::TextFields() {
  static const std::array<std::pair<std::string_view, TextField>, 10> fields = {{
      {"en", &XMLLocalizedStringNode::en},
      {"sk", &XMLLocalizedStringNode::sk},
      {"es", &XMLLocalizedStringNode::es},
      {"pt", &XMLLocalizedStringNode::pt},
      {"it", &XMLLocalizedStringNode::it},
      {"de", &XMLLocalizedStringNode::de},
      {"fr", &XMLLocalizedStringNode::fr},
      {"ru", &XMLLocalizedStringNode::ru},
      {"chn", &XMLLocalizedStringNode::chn},
      {"chns", &XMLLocalizedStringNode::chns},
  }};
  return fields;
}

const std::optional<std::string>& XMLLocalizedStringNode::Text(std::string_view code) const {
  // Static, because a reference to it is returned. A found text is a reference into this node and
  // lasts only as long as the node.
  static const std::optional<std::string> none;
  for (const auto& [name, field] : TextFields()) {
    if (name == code) return this->*field;
  }
  return none;
}

}  // namespace shardsight::game
