// One-line diagnostics on stderr; tests capture them through a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shardsight::engine {

enum class LogLevel { Info, Warning, Error };

// Writes one line: "shardsight: warning: <context>: <message>" (the context may be empty).
void log(LogLevel level, std::string_view context, std::string_view message);
inline void log_info(std::string_view context, std::string_view message) {
  log(LogLevel::Info, context, message);
}
inline void log_warning(std::string_view context, std::string_view message) {
  log(LogLevel::Warning, context, message);
}
inline void log_error(std::string_view context, std::string_view message) {
  log(LogLevel::Error, context, message);
}

using LogSink = std::function<void(LogLevel, const std::string& line)>;

// Replaces where lines go (nullptr restores stderr); returns the previous sink.
LogSink set_log_sink(LogSink sink);

}  // namespace shardsight::engine
