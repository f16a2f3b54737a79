// The pack lists of content/catalogue.json, which the scene hands to the LevelsManager.
#include "game/catalogue/Catalogue.hpp"

#include "engine/platform/Resources.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace shardsight::game {
namespace {

using nlohmann::json;

// Loads a JSON text, parses it and turns two lists of folder names into pack objects, in file
// order. Each step throws a runtime error that starts with the file's name, and the first fault
// ends the load, so a caller gets a complete catalogue or none. This template reads either list;
// an empty list is valid and gives no packs.
template <class Pack>
std::vector<std::unique_ptr<Pack>> ReadPacks(const json& document, const char* list,
                                             std::string_view fileName) {
  auto fault = [&](const std::string& what) {
    return std::runtime_error(std::string(fileName) + ": " + what);
  };
  const auto found = document.find(list);
  if (found == document.end() || !found->is_array()) {
    throw fault(std::string("\"") + list + "\" must be a list of packs");
  }
  std::vector<std::unique_ptr<Pack>> packs;
  for (std::size_t i = 0; i < found->size(); ++i) {
    const json& entry = (*found)[i];
    // Names the entry in messages, as in "freePacks[2]", counted from 0.
    const std::string where = std::string(list) + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) throw fault(where + " must be an object with a \"folderName\"");
    const auto folder = entry.find("folderName");
    // The order matters: the type is checked before the text is read, as reading a non-string
    // would throw the library's own error without the entry's place.
    if (folder == entry.end() || !folder->is_string() || folder->get<std::string>().empty()) {
      throw fault(where + ".folderName must be a non-empty text");
    }
    packs.push_back(std::make_unique<Pack>(folder->get<std::string>()));
  }
  return packs;
}

}  // namespace

Catalogue Catalogue::FromJson(std::string_view text, std::string_view fileName) {
  json document;
  try {
    // Parse errors are rethrown in the same form as the other faults, with the library's
    // description kept.
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(std::string(fileName) + ": not valid JSON (" + e.what() + ")");
  }
  if (!document.is_object()) {
    throw std::runtime_error(std::string(fileName) +
                             ": must be an object with \"freePacks\" and \"premiumPacks\"");
  }
  Catalogue catalogue;
  catalogue.freePacks = ReadPacks<FreePackData>(document, "freePacks", fileName);
  catalogue.premiumPacks = ReadPacks<PremiumPackData>(document, "premiumPacks", fileName);
  return catalogue;
}

Catalogue Catalogue::Load() {
  constexpr std::string_view fileName = "catalogue.json";
  // The resource is looked up without its extension; the full name serves only the messages.
  const auto text = engine::resources().load_text("catalogue");
  if (!text) throw std::runtime_error(std::string(fileName) + ": not found in the resources");
  return FromJson(*text, fileName);
}

}  // namespace shardsight::game
