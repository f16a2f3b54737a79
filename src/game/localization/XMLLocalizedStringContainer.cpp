// Reads the string table document with pugixml; ICU decodes the legacy encodings pugixml lacks.
#include "game/localization/XMLLocalizedStringContainer.hpp"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>

namespace shardsight::game {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool has_byte_order_mark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFE\xFF") ||
         bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4));
}

// The encoding named by the XML declaration of a document whose first bytes read as ASCII;
// empty when there is none. UTF-16 and UTF-32 documents start with zero bytes and are left to
// pugixml, which recognises them.
std::string declared_encoding(std::string_view bytes) {
  if (!bytes.starts_with("<?xml")) return {};
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at = declaration.find_first_not_of(" \t\r\n", at + 8);
  if (at == std::string_view::npos || declaration[at] != '=') return {};
  at = declaration.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
    return {};
  const std::size_t end = declaration.find(declaration[at], at + 1);
  if (end == std::string_view::npos) return {};
  return std::string(declaration.substr(at + 1, end - at - 1));
}

bool is_unicode_encoding(std::string_view name) {
  return starts_with_ignoring_case(name, "utf") || starts_with_ignoring_case(name, "ucs") ||
         starts_with_ignoring_case(name, "iso-10646");
}

// Bytes in a legacy encoding ("ISO-8859-1", "windows-1251"...) as UTF-8.
std::string to_utf8(std::string_view bytes, const std::string& encoding) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(encoding.c_str(), &status),
                                                               ucnv_close);
  if (U_FAILURE(status))
    throw std::runtime_error("unknown character encoding \"" + encoding + "\"");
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

// The element's own character content, entities resolved.
std::string text_of(const pugi::xml_node& element) {
  std::string text;
  for (const pugi::xml_node& part : element.children()) {
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
  }
  return text;
}

XMLLocalizedStringNode read_node(const pugi::xml_node& element) {
  XMLLocalizedStringNode node;
  if (const pugi::xml_attribute id = element.attribute("id")) node.id = id.value();
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    for (const auto& [name, field] : XMLLocalizedStringNode::TextFields()) {
      if (name == child.name()) node.*field = text_of(child);
    }
  }
  return node;
}

}  // namespace

XMLLocalizedStringContainer XMLLocalizedStringContainer::Read(std::string_view bytes) {
  std::string decoded;
  pugi::xml_encoding encoding = pugi::encoding_auto;
  if (!has_byte_order_mark(bytes)) {
    const std::string declared = declared_encoding(bytes);
    if (!declared.empty() && !is_unicode_encoding(declared)) {
      decoded = to_utf8(bytes, declared);
      bytes = decoded;
      encoding = pugi::encoding_utf8;
    }
  }

  pugi::xml_document document;
  // Whitespace-only texts are texts too: an element holding one space is not an empty one.
  const pugi::xml_parse_result parsed = document.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, encoding);
  if (!parsed) {
    throw std::runtime_error(std::string("not a valid XML document (") + parsed.description() +
                             " at byte " + std::to_string(parsed.offset) + ")");
  }
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "stringresources") {
    throw std::runtime_error(std::string("the root element is <") + root.name() +
                             ">, not <stringresources>");
  }

  XMLLocalizedStringContainer container;
  for (const pugi::xml_node& list : root.children("strings")) {
    for (const pugi::xml_node& entry : list.children("string")) {
      container.xmlLocalizedStringNodes.push_back(read_node(entry));
    }
  }
  return container;
}

}  // namespace shardsight::game
