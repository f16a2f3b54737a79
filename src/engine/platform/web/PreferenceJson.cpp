// The text form of the preference entries in the browser's storage.
#include "engine/platform/web/PreferenceJson.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace shardsight::engine {

// Turns preference entries into one line of JSON text and back again, each entry being a row that
// names its own type. Writing uses the ordered JSON kind, so a row's fields stay in the order they
// were added. Reading checks the document's shape first and then row by row, and throws at the
// first thing wrong, so the caller gets the whole map or nothing.
std::string preferences_to_json(const PreferenceEntries& entries) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& [key, value] : entries) {
    nlohmann::ordered_json row = {{"key", key}};
    if (const int* number = std::get_if<int>(&value)) {
      row["type"] = "int";
      row["value"] = *number;
    } else {
      row["type"] = "string";
      row["value"] = std::get<std::string>(value);
    }
    rows.push_back(std::move(row));
  }
  return nlohmann::ordered_json{{"prefs", std::move(rows)}}.dump();
}

PreferenceEntries preferences_from_json(std::string_view text) {
  // With exceptions switched off, a syntax error gives a discarded value, which becomes this
  // function's own error instead of the library's.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) throw std::runtime_error("not JSON");
  if (!document.is_object() || !document.contains("prefs") || !document["prefs"].is_array()) {
    throw std::runtime_error("no \"prefs\" list");
  }
  PreferenceEntries entries;
  for (const nlohmann::json& row : document["prefs"]) {
    if (!row.is_object() || !row.contains("key") || !row["key"].is_string() ||
        !row.contains("type") || !row.contains("value")) {
      throw std::runtime_error("an entry without key, type or value: " + row.dump());
    }
    const std::string key = row["key"];
    const nlohmann::json& value = row["value"];
    PreferenceValue stored;
    if (row["type"] == "int") {
      // The range is checked at 64 bits before narrowing, so 2147483648 is refused rather than
      // wrapped to a negative int. A number written as 3.0 is a float to the parser and is refused
      // too.
      if (!value.is_number_integer() ||
          value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
          value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        throw std::runtime_error("entry " + key + " is no int: " + value.dump());
      }
      stored = value.get<int>();
    } else if (row["type"] == "string") {
      if (!value.is_string()) throw std::runtime_error("entry " + key + " is no string");
      stored = value.get<std::string>();
    } else {
      throw std::runtime_error("entry " + key + " has the unknown type " + row["type"].dump());
    }
    // emplace leaves an existing key untouched and reports false, so a repeated key is an error
    // and neither value silently wins.
    if (!entries.emplace(key, std::move(stored)).second) {
      throw std::runtime_error("entry " + key + " is given twice");
    }
  }
  return entries;
}

}  // namespace shardsight::engine
