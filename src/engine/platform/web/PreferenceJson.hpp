// The text form of the preference entries where the browser keeps them: one JSON document
// holding the rows of the desktop's prefs table, {"prefs": [{"key": "b0", "type": "int",
// "value": 3}, {"key": "LastLevelKey", "type": "string", "value": "b0"}, ...]}.
//
// Platform: any (plain C++ on nlohmann-json, so the desktop's unit tests cover it).
#pragma once

#include "engine/platform/PreferenceStore.hpp"

#include <string>
#include <string_view>

namespace shardsight::engine {

std::string preferences_to_json(const PreferenceEntries& entries);

// Throws std::runtime_error saying what is wrong: no JSON, another shape, a value that is not of
// its type or out of the int range, a key given twice.
PreferenceEntries preferences_from_json(std::string_view text);

}  // namespace shardsight::engine
