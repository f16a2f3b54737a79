// Where the game's analytics events go: to the installed platform's sink (Platform.hpp), as one
// JSON object each; the desktop's --events-log appends them to a file, the web page hears them.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace shardsight::engine {

using AnalyticsValue = std::variant<int, bool, std::string>;
// Parameters in the order they were added.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// Hears each event as its JSON.
using AnalyticsSink = std::function<void(const std::string& json)>;

// {"name": "Complete", "params": {"level": "0", "stars": 3, ...}}
std::string analytics_json(std::string_view name, const AnalyticsParams& params);

// Hands the event to the installed platform's sink; without one it is dropped unwritten.
void record_analytics_event(std::string_view name, const AnalyticsParams& params);

// A sink that appends every event to a file as one line, at once, so that a killed run still
// leaves every event it reported. Copies write to the same file.
class AnalyticsLog {
 public:
  // Throws std::runtime_error naming the file when it cannot be opened.
  explicit AnalyticsLog(const std::string& path);
  void operator()(const std::string& json) const;

 private:
  std::shared_ptr<std::ofstream> file_;
};

}  // namespace shardsight::engine
