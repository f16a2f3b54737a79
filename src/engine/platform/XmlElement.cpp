// The element tree of an XML document: what every platform's reader shares.
#include "engine/platform/XmlElement.hpp"

#include <algorithm>
#include <cctype>

namespace shardsight::engine {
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
// the reader, which recognises them.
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

}  // namespace

const std::string* XmlElement::attribute(std::string_view attribute_name) const {
  for (const auto& [key, value] : attributes) {
    if (key == attribute_name) return &value;
  }
  return nullptr;
}

std::string declared_legacy_encoding(std::string_view bytes) {
  if (has_byte_order_mark(bytes)) return {};
  std::string declared = declared_encoding(bytes);
  return is_unicode_encoding(declared) ? std::string{} : declared;
}

}  // namespace shardsight::engine
