// Maps the string table document, read by the platform's XML reader, onto its records.
#include "game/localization/XMLLocalizedStringContainer.hpp"

#include "engine/platform/XmlElement.hpp"

#include <stdexcept>
#include <string>

namespace shardsight::game {
namespace {

// Turns the parsed XML tree into records. Read checks the root and walks its lists, and read_node
// fills one record per <string> element by way of TextFields. A missing id is let through here and
// rejected later by LocalizationManager::initStrings.
XMLLocalizedStringNode read_node(const engine::XmlElement& element) {
  XMLLocalizedStringNode node;
  if (const std::string* id = element.attribute("id")) node.id = *id;
  for (const engine::XmlElement& child : element.children) {
    for (const auto& [name, field] : XMLLocalizedStringNode::TextFields()) {
      // Child elements with other names are ignored; of two with the same name, the later wins.
      if (name == child.name) node.*field = child.text;
    }
  }
  return node;
}

}  // namespace

XMLLocalizedStringContainer XMLLocalizedStringContainer::Read(std::string_view bytes) {
  const engine::XmlElement root = engine::XmlElement::parse_document(bytes);
  if (root.name != "stringresources") {
    throw std::runtime_error("the root element is <" + root.name + ">, not <stringresources>");
  }
  XMLLocalizedStringContainer container;
  for (const engine::XmlElement& list : root.children) {
    // Several <strings> lists are joined into one, in document order.
    if (list.name != "strings") continue;
    for (const engine::XmlElement& entry : list.children) {
      if (entry.name == "string") container.xmlLocalizedStringNodes.push_back(read_node(entry));
    }
  }
  return container;
}

}  // namespace shardsight::game
