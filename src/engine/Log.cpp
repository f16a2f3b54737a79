// One-line diagnostics on stderr.
#include "engine/Log.hpp"

#include "engine/LineText.hpp"

#include <cstdio>
#include <limits>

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
  // A log line stays one line of printable text whatever the message holds; what a message
  // quotes is cut where it is quoted.
  line += printable_for_line(message, std::numeric_limits<std::size_t>::max());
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
