// Where the game's analytics events go: nowhere, or one JSON line each into the events log, and
// to a listener of the platform's (the web page hears of each).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace shardsight::engine {

using AnalyticsValue = std::variant<int, bool, std::string>;
// Parameters in the order they were added.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// {"name": "Complete", "params": {"level": "0", "stars": 3, ...}}
std::string analytics_json(std::string_view name, const AnalyticsParams& params);

// Appends every later event to `path` (empty: stop logging). Throws when the file cannot be opened.
void set_analytics_log(const std::string& path);
// Hands every later event to `listener` as its JSON (nothing: stop).
void set_analytics_listener(std::function<void(const std::string& json)> listener);
void record_analytics_event(std::string_view name, const AnalyticsParams& params);

}  // namespace shardsight::engine
