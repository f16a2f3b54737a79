// Analytics events as JSON, and the events log.
#include "engine/platform/Analytics.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace shardsight::engine {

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

AnalyticsLog::AnalyticsLog(const std::string& path)
    : file_(std::make_shared<std::ofstream>(path, std::ios::app)) {
  if (!*file_) throw std::runtime_error("cannot open the events log " + path);
}

void AnalyticsLog::operator()(const std::string& json) const {
  *file_ << json << '\n';
  file_->flush();
}

}  // namespace shardsight::engine
