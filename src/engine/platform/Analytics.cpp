// Where the game's analytics events go.
#include "engine/platform/Analytics.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace shardsight::engine {
namespace {
std::unique_ptr<std::ofstream>& log_file() {
  static std::unique_ptr<std::ofstream> file;
  return file;
}
std::function<void(const std::string&)>& listener() {
  static std::function<void(const std::string&)> heard;
  return heard;
}
}  // namespace

std::string analytics_json(std::string_view name, const AnalyticsParams& params) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // A structured binding cannot be captured by clang before 16 (the web and fuzz toolchains).
  for (const auto& param : params) {
    nlohmann::ordered_json& slot = values[param.first];
    std::visit([&slot](const auto& v) { slot = v; }, param.second);
  }
  nlohmann::ordered_json event;
  event["name"] = std::string{name};
  event["params"] = std::move(values);
  return event.dump();
}

void set_analytics_log(const std::string& path) {
  if (path.empty()) {
    log_file().reset();
    return;
  }
  auto file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*file) throw std::runtime_error("cannot open the events log " + path);
  log_file() = std::move(file);
}

void set_analytics_listener(std::function<void(const std::string& json)> heard) {
  listener() = std::move(heard);
}

void record_analytics_event(std::string_view name, const AnalyticsParams& params) {
  if (!log_file() && !listener()) return;
  const std::string json = analytics_json(name, params);
  if (listener()) listener()(json);
  if (!log_file()) return;
  *log_file() << json << '\n';
  log_file()->flush();  // a killed run still leaves every event it reported
}

}  // namespace shardsight::engine
