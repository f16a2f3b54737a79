// Reading scripted input.
#include "engine/platform/InputScript.hpp"

#include "engine/LineText.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <sstream>

namespace shardsight::engine {
namespace {

constexpr const char* kExpectedCommand =
    "expected 'down X Y', 'move X Y', 'up', 'key NAME', 'pad BUTTON', 'stick X Y' or 'drop PATH'";

// Runs of blanks count as one separator, and trailing blanks add no word, so the words returned
// are never empty. Only space and tab separate.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// `word` as the value of Enum that `named` finds, into `value`; what is wrong with it, or nothing.
// `what` names one value ("key"), `them` all ("keys"), listed by `name` for a word that is none.
template <class Enum>
std::string read_name(std::string_view word, std::optional<Enum> (*named)(std::string_view),
                      std::string_view (*name)(Enum), std::size_t count, const char* what,
                      const char* them, Enum& value) {
  if (const std::optional<Enum> found = named(word)) {
    value = *found;
    return {};
  }
  std::string known;
  for (std::size_t i = 0; i < count; ++i) {
    known += (i > 0 ? ", " : "") + std::string{name(static_cast<Enum>(i))};
  }
  return "unknown " + std::string{what} + " '" + printable_for_line(word) + "'; " + them + ": " +
         known;
}

// A `key NAME [down|up]` or `pad BUTTON [down|up]` line into `event`; what is wrong with it, or
// nothing.
std::string read_press(const std::vector<std::string_view>& words, InputScript::Event& event) {
  const std::string command{words[1]};
  const bool key = command == "key";
  event.action = key ? InputScript::Action::KeyPress : InputScript::Action::PadPress;
  std::string problem =
      key ? read_name(words[2], key_named, key_name, kKeyCount, "key", "keys", event.key)
          : read_name(words[2], pad_button_named, pad_button_name, kPadButtonCount, "pad button",
                      "buttons", event.button);
  if (!problem.empty()) return problem;
  if (words.size() == 4) {
    if (words[3] != "down" && words[3] != "up") {
      return "expected '" + command + " NAME', '" + command + " NAME down' or '" + command +
             " NAME up', got '" + printable_for_line(words[3]) + "' after the name";
    }
    event.stroke = words[3] == "down" ? InputScript::Stroke::Hold : InputScript::Stroke::Release;
  }
  return {};
}

// The whole word must be digits: "12x" stops before its end, "-1" does not start as an unsigned
// number, and a number too large for 64 bits reports an error.
bool parse_frame(std::string_view word, std::uint64_t& frame) {
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, frame);
  return error == std::errc{} && stop == end;
}

// A stream in the classic locale rather than from_chars, whose floating-point form older libc++
// lacks, or strtod, which follows the process locale's decimal separator.
bool parse_coordinate(std::string_view word, float& value) {
  std::istringstream in{std::string{word}};
  in.imbue(std::locale::classic());
  double parsed = 0.0;
  in >> std::noskipws >> parsed;
  // The number must use up the whole word, so "270px" and "270,5" are refused rather than read as
  // 270.
  if (!in || in.peek() != std::char_traits<char>::eof() || !std::isfinite(parsed)) return false;
  // A double beyond float's range would turn into an infinite pixel.
  value = static_cast<float>(parsed);
  return std::isfinite(value);
}

}  // namespace

InputScript InputScript::parse(std::string_view text, std::string_view name) {
  std::vector<Event> events;
  std::size_t line_number = 0;
  std::size_t position = 0;
  while (position <= text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(position, end - position);
    position = end + 1;
    ++line_number;

    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> words = split_words(line);
    if (words.empty()) continue;

    auto fail = [&](const std::string& problem) {
      throw InputScriptError(std::string{name} + ":" + std::to_string(line_number) + ": " +
                             problem);
    };
    auto quoted_rest = [&] {
      if (words.size() == 1) return std::string{"nothing after the frame"};
      std::string rest;
      for (std::size_t i = 1; i < words.size(); ++i) {
        if (i > 1) rest += ' ';
        rest += words[i];
      }
      return "'" + printable_for_line(rest) + "'";
    };

    Event event;
    if (!parse_frame(words[0], event.frame)) {
      fail("expected a frame number at the start of the line, got '" +
           printable_for_line(words[0]) + "'");
    }
    if (event.frame == 0) fail("frames count from 1, got frame 0");
    if (!events.empty() && event.frame < events.back().frame) {
      fail("frame " + std::to_string(event.frame) + " comes after frame " +
           std::to_string(events.back().frame) + "; frames must not decrease");
    }

    std::string_view command = words.size() > 1 ? words[1] : std::string_view{};
    if ((command == "down" || command == "move") && words.size() == 4) {
      event.action = command == "down" ? Action::Down : Action::Move;
      if (!parse_coordinate(words[2], event.x) || !parse_coordinate(words[3], event.y)) {
        fail("expected '" + std::string{command} + " X Y' with X and Y in pixels, got " +
             quoted_rest());
      }
    } else if (command == "up" && words.size() == 2) {
      event.action = Action::Up;
    } else if ((command == "key" || command == "pad") && (words.size() == 3 || words.size() == 4)) {
      if (std::string problem = read_press(words, event); !problem.empty()) fail(problem);
    } else if (command == "stick" && words.size() == 4) {
      event.action = Action::Stick;
      if (!parse_coordinate(words[2], event.x) || !parse_coordinate(words[3], event.y) ||
          std::abs(event.x) > 1.0f || std::abs(event.y) > 1.0f) {
        fail("expected 'stick X Y' with X and Y from -1 to 1, got " + quoted_rest());
      }
    } else if (command == "drop" && words.size() > 2) {
      event.action = Action::Drop;
      // The words are views into the line: the path runs from the first to the last of them.
      event.path.assign(words[2].data(), words.back().data() + words.back().size());
    } else {
      fail(std::string{kExpectedCommand} + ", got " + quoted_rest());
    }
    events.push_back(event);
  }
  return InputScript{std::move(events)};
}

InputScript InputScript::load(const std::string& path) {
  // A directory opens as a stream that reads nothing, which would be an empty script; a pipe
  // (a shell's <(...)) is read like a file.
  std::error_code error;
  // With an error code this does not throw; a missing path just gives false and is reported by the
  // failed open below.
  if (std::filesystem::is_directory(path, error)) {
    throw InputScriptError(printable_for_line(path) + ": is a directory, not an input script");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw InputScriptError(path + ": cannot read the input script (" + std::strerror(errno) + ")");
  }
  std::ostringstream text;
  text << file.rdbuf();
  return parse(text.str(), path);
}

}  // namespace shardsight::engine
