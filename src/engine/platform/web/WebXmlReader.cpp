// The browser's XML reader: TextDecoder for the character encodings, DOMParser for the document.
//
// Platform: the web build (emscripten). Limits: the encodings are those of the WHATWG Encoding
// standard, so UTF-32 documents are refused; the parser's own messages say what is wrong, without
// the byte offset that pugixml gives. Depends on emscripten's EM_JS and the DOM.
#include "engine/platform/XmlElement.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace shardsight::engine {
namespace {

// The document as JSON: {"root": {"n": name, "a": [[name, value]...], "t": text, "c": [...]}},
// or {"error": "..."}; a malloc'd UTF-8 string. (Backslashes for JavaScript are written four times,
// as WebTextCase.cpp says.)
// clang-format off
EM_JS(char*, web_read_xml, (const std::uint8_t* bytes, int size, const char* legacy), {
  const data = HEAPU8.slice(bytes, bytes + size);
  const declared = UTF8ToString(legacy);
  const answer = (() => {
    let label = "utf-8";
    let start = 0;
    if (declared) {
      label = declared;
    } else if (data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
      start = 3;
    } else if (data[0] == 0 && data[1] == 0 && data[2] == 0xFE && data[3] == 0xFF) {
      return {error : "UTF-32 documents cannot be read in the browser"};
    } else if (data[0] == 0xFF && data[1] == 0xFE && data[2] == 0 && data[3] == 0) {
      return {error : "UTF-32 documents cannot be read in the browser"};
    } else if (data[0] == 0xFE && data[1] == 0xFF) {
      label = "utf-16be";
      start = 2;
    } else if (data[0] == 0xFF && data[1] == 0xFE) {
      label = "utf-16le";
      start = 2;
    } else if (data[0] == 0 && data[1] == 0x3C) {
      label = "utf-16be";
    } else if (data[0] == 0x3C && data[1] == 0) {
      label = "utf-16le";
    }
    let text;
    try {
      text = new TextDecoder(label, {fatal : true, ignoreBOM : true}).decode(data.subarray(start));
    } catch (e) {
      if (e instanceof RangeError) return {error : "unknown character encoding \"" + label + "\""};
      return {error : "the text holds bytes that are not valid " + label};
    }
    const parsed = new DOMParser().parseFromString(text, "application/xml");
    const failure = parsed.getElementsByTagName("parsererror")[0];
    if (!parsed.documentElement || failure) {
      const said = failure ? failure.textContent.replace(new RegExp("\\\\s+", "g"), " ").trim() : "no root element";
      return {error : "not a valid XML document (" + said + ")"};
    }
    const convert = (element) => {
      const node = {n : element.nodeName, a : [], t : "", c : []};
      for (const attribute of element.attributes) node.a.push([ attribute.name, attribute.value ]);
      for (const child of element.childNodes) {
        if (child.nodeType == 1) {
          node.c.push(convert(child));
        } else if (child.nodeType == 3 || child.nodeType == 4) {
          node.t += child.data;
        }
      }
      return node;
    };
    return {root : convert(parsed.documentElement)};
  })();
  const json = JSON.stringify(answer);
  const length = lengthBytesUTF8(json) + 1;
  const out = _malloc(length);
  stringToUTF8(json, out, length);
  return out;
});
// clang-format on

XmlElement element_of(const nlohmann::json& node) {
  XmlElement element;
  element.name = node.at("n").get<std::string>();
  for (const auto& attribute : node.at("a")) {
    element.attributes.emplace_back(attribute.at(0).get<std::string>(),
                                    attribute.at(1).get<std::string>());
  }
  element.text = node.at("t").get<std::string>();
  for (const auto& child : node.at("c")) element.children.push_back(element_of(child));
  return element;
}

}  // namespace

XmlElement XmlElement::parse_document(std::string_view bytes) {
  const std::string legacy = declared_legacy_encoding(bytes);
  const std::unique_ptr<char, void (*)(void*)> answer{
      web_read_xml(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<int>(bytes.size()), legacy.c_str()),
      std::free};
  const nlohmann::json read = nlohmann::json::parse(answer.get());
  if (read.contains("error")) throw std::runtime_error(read["error"].get<std::string>());
  return element_of(read.at("root"));
}

}  // namespace shardsight::engine
