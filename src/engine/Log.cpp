// One-line diagnostics on stderr.
#include "engine/Log.hpp"

#include <cstdio>

namespace shardsight::engine {
namespace {

LogSink& sink() {
  static LogSink current;
  return current;
}

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "";
}

}  // namespace

void log(LogLevel level, std::string_view context, std::string_view message) {
  std::string line = "shardsight: ";
  line += level_name(level);
  line += ": ";
  if (!context.empty()) {
    line += context;
    line += ": ";
  }
  // A log line stays one line whatever the message holds.
  for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
  if (sink()) {
    sink()(level, line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

LogSink set_log_sink(LogSink next) {
  LogSink previous = std::move(sink());
  sink() = std::move(next);
  return previous;
}

}  // namespace shardsight::engine
