// The desktop's XML reader: pugixml, with ICU decoding the legacy encodings pugixml lacks.
#include "engine/platform/XmlElement.hpp"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <pugixml.hpp>

#include <memory>
#include <stdexcept>

namespace shardsight::engine {
namespace {

// Bytes in a legacy encoding ("ISO-8859-1", "windows-1251"...) as UTF-8.
std::string to_utf8(std::string_view bytes, const std::string& encoding) {
  UErrorCode status = U_ZERO_ERROR;
  // Closes the converter on the throwing paths too; after a failed open the pointer is null and
  // ucnv_close is not called.
  std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(encoding.c_str(), &status),
                                                               ucnv_close);
  if (U_FAILURE(status))
    throw std::runtime_error("unknown character encoding \"" + encoding + "\"");
  // ICU by default replaces invalid bytes with a substitute character; stopping instead lets
  // damaged text be refused. ICU calls do nothing once status holds a failure, so the single check
  // below covers this call and the conversion.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.get(),
                                status);
  if (U_FAILURE(status)) {
    throw std::runtime_error("the text holds bytes that are not valid " + encoding);
  }
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// Calls itself once per nesting level. Direct text and CDATA are joined into one string, without
// their position among the children: <a>x<b>y</b>z</a> gives "xz" with a child holding "y".
// Comments are dropped.
XmlElement element_of(const pugi::xml_node& node) {
  XmlElement element;
  element.name = node.name();
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    element.attributes.emplace_back(attribute.name(), attribute.value());
  }
  for (const pugi::xml_node& part : node.children()) {
    if (part.type() == pugi::node_element) {
      element.children.push_back(element_of(part));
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
    decoded = to_utf8(bytes, legacy);
    // bytes now views decoded, which is declared outside this block so that it outlives the parse.
    bytes = decoded;
    // The converted text still declares its old encoding, so UTF-8 is named outright instead of
    // being detected.
    encoding = pugi::encoding_utf8;
  }
  pugi::xml_document document;
  // parse_ws_pcdata keeps text made only of white space, which the default drops; without it a
  // space between two elements would vanish.
  const pugi::xml_parse_result parsed = document.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, encoding);
  if (!parsed) {
    throw std::runtime_error(std::string("not a valid XML document (") + parsed.description() +
                             " at byte " + std::to_string(parsed.offset) + ")");
  }
  return element_of(document.document_element());
}

}  // namespace shardsight::engine
