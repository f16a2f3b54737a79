// The XML reader: pugixml, which recognises the Unicode encodings itself; legacy ones are decoded
// to UTF-8 first (LegacyEncoding.hpp). The browser build compiles the same parser, so that a
// document reads alike everywhere and the page's start spends no time in the browser's DOM.
#include "engine/platform/LegacyEncoding.hpp"
#include "engine/platform/XmlElement.hpp"

#include <pugixml.hpp>

#include <stdexcept>
#include <string>

namespace shardsight::engine {
namespace {

// Deeper than any document the game reads; a bound keeps a hostile one from taking the stack,
// which the tree is built on.
constexpr int kMaxDepth = 64;

XmlElement element_of(const pugi::xml_node& node, int depth = 1) {
  if (depth > kMaxDepth) {
    throw std::runtime_error("nests elements more than " + std::to_string(kMaxDepth) + " deep");
  }
  XmlElement element;
  element.name = node.name();
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    element.attributes.emplace_back(attribute.name(), attribute.value());
  }
  for (const pugi::xml_node& part : node.children()) {
    if (part.type() == pugi::node_element) {
      element.children.push_back(element_of(part, depth + 1));
    } else if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
      element.text += part.value();
    }
  }
  return element;
}

}  // namespace

XmlElement XmlElement::parse_document(std::string_view bytes) {
  std::string decoded;
  pugi::xml_encoding encoding = pugi::encoding_auto;
  if (const std::string legacy = declared_legacy_encoding(bytes); !legacy.empty()) {
    decoded = legacy_to_utf8(bytes, legacy);
    bytes = decoded;
    encoding = pugi::encoding_utf8;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, encoding);
  if (!parsed) {
    throw std::runtime_error(std::string("not a valid XML document (") + parsed.description() +
                             " at byte " + std::to_string(parsed.offset) + ")");
  }
  return element_of(document.document_element());
}

}  // namespace shardsight::engine
