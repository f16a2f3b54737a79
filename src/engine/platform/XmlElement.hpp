// An XML document as a tree of elements, read by pugixml (PugiXmlReader.cpp) on every platform,
// for code that maps elements onto records.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shardsight::engine {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<XmlElement> children;                             // child elements, in order
  // The element's own character content (texts and CDATA sections, not those of its children),
  // entities resolved and white space kept: an element holding one space is not an empty one.
  std::string text;

  // The attribute's value; nullptr when the element has none of that name.
  const std::string* attribute(std::string_view attribute_name) const;

  // The root element of a whole document given as bytes, in the encoding that its byte-order
  // mark or XML declaration names (UTF-8 when neither does). Throws std::runtime_error saying
  // what is wrong: "not a valid XML document (...)", "unknown character encoding "...""...
  static XmlElement parse_document(std::string_view bytes);
};

// The encoding that the XML declaration of a document names when it is no Unicode one
// ("ISO-8859-1", "windows-1251"); empty for a byte-order mark, a Unicode encoding or none.
// Readers decode such documents themselves before parsing.
std::string declared_legacy_encoding(std::string_view bytes);

}  // namespace shardsight::engine
