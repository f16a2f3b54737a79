// Reading the command line into Options.
#include "app/Options.hpp"

#include "engine/LineText.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>

namespace shardsight::app {
namespace {

template <class Int>
bool parse_whole(std::string_view text, Int& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc{} && stop == end;
}

// A stream in the classic locale rather than from_chars, whose floating-point form older libc++
// lacks, or strtod, which follows the process locale's decimal separator.
bool parse_positive(std::string_view text, float& value) {
  std::istringstream in{std::string{text}};
  in.imbue(std::locale::classic());
  double parsed = 0.0;
  in >> std::noskipws >> parsed;
  if (text.empty() || !in || in.peek() != std::char_traits<char>::eof() || !std::isfinite(parsed) ||
      parsed <= 0.0 || parsed > std::numeric_limits<float>::max()) {
    return false;
  }
  value = static_cast<float>(parsed);
  return true;
}

bool parse_window(std::string_view text, WindowSize& size) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int width = 0;
  int height = 0;
  constexpr int kLargest = 16384;
  if (!parse_whole(text.substr(0, x), width) || !parse_whole(text.substr(x + 1), height) ||
      width < 1 || height < 1 || width > kLargest || height > kLargest) {
    return false;
  }
  size = {.width = width, .height = height};
  return true;
}

// Cut and escaped: an argument may be anything.
std::string quoted(std::string_view text) {
  return "'" + engine::printable_for_line(text) + "'";
}

enum class Kind { Flag, Value };

struct OptionInfo {
  std::string_view name;
  Kind kind;
};

constexpr OptionInfo kOptions[] = {
    {"--data-dir", Kind::Value},   {"--content", Kind::Value},    {"--headless", Kind::Flag},
    {"--window", Kind::Value},     {"--dpi", Kind::Value},        {"--lang", Kind::Value},
    {"--seed", Kind::Value},       {"--fixed-dt", Kind::Value},   {"--frames", Kind::Value},
    {"--script", Kind::Value},     {"--screenshot", Kind::Value}, {"--events-log", Kind::Value},
    {"--dump-state", Kind::Value}, {"--autoplay", Kind::Value},   {"--help", Kind::Flag},
    {"--version", Kind::Flag},
};

const OptionInfo* find_option(std::string_view name) {
  for (const OptionInfo& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Stores one option's value; returns what is wrong with it, or nothing.
std::string apply(std::string_view name, std::string_view value, Options& options) {
  auto text = [&](std::string& field, const char* what) -> std::string {
    if (value.empty()) return std::string{name} + ": expected " + what + ", got nothing";
    field = std::string{value};
    return {};
  };
  if (name == "--headless") {
    options.headless = true;
  } else if (name == "--data-dir") {
    return text(options.data_dir, "a directory");
  } else if (name == "--content") {
    return text(options.content_dir, "a directory");
  } else if (name == "--lang") {
    return text(options.lang, "a language name in English, such as German");
  } else if (name == "--script") {
    return text(options.script, "an input script file");
  } else if (name == "--events-log") {
    return text(options.events_log, "a file to append events to");
  } else if (name == "--dump-state") {
    return text(options.dump_state, "a file to write the state to");
  } else if (name == "--window") {
    if (!parse_window(value, options.window)) {
      return "--window: expected WIDTHxHEIGHT in pixels, such as 540x960, got " + quoted(value);
    }
  } else if (name == "--dpi") {
    float dpi = 0.0f;
    if (!parse_positive(value, dpi)) {
      return "--dpi: expected dots per inch above 0, such as 320, got " + quoted(value);
    }
    options.dpi = dpi;
  } else if (name == "--seed") {
    std::uint32_t seed = 0;
    if (!parse_whole(value, seed)) {
      return "--seed: expected a whole number from 0 to 4294967295, got " + quoted(value);
    }
    options.seed = seed;
  } else if (name == "--fixed-dt") {
    float dt = 0.0f;
    if (!parse_positive(value, dt)) {
      return "--fixed-dt: expected seconds per frame above 0, such as 0.02, got " + quoted(value);
    }
    options.fixed_dt = dt;
  } else if (name == "--frames") {
    std::uint64_t frames = 0;
    if (!parse_whole(value, frames)) {
      return "--frames: expected a whole number of frames, got " + quoted(value);
    }
    options.frames = frames;
  } else if (name == "--autoplay") {
    int levels = 0;
    if (!parse_whole(value, levels) || levels < 1) {
      return "--autoplay: expected a number of levels of at least 1, got " + quoted(value);
    }
    options.autoplay = levels;
  } else if (name == "--screenshot") {
    std::size_t colon = value.find(':');
    Screenshot shot;
    if (colon == std::string_view::npos || !parse_whole(value.substr(0, colon), shot.frame) ||
        colon + 1 == value.size()) {
      return "--screenshot: expected FRAME:FILE, such as 30:shot.png, got " + quoted(value);
    }
    if (shot.frame == 0) return "--screenshot: frames count from 1, got " + quoted(value);
    shot.path = std::string{value.substr(colon + 1)};
    options.screenshots.push_back(std::move(shot));
  }
  return {};
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions result;
  for (const std::string& arg : args) {
    if (arg == "--help") {
      result.options.help = true;
      return result;
    }
  }
  for (const std::string& arg : args) {
    if (arg == "--version") {
      result.options.version = true;
      return result;
    }
  }

  auto fail = [&](std::string message) {
    result.options = Options{};
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.substr(0, 1) != "-") {
      return fail("unexpected argument " + quoted(arg) + " (see shardsight --help)");
    }
    std::size_t equals = arg.find('=');
    std::string_view name = arg.substr(0, equals);
    const OptionInfo* option = find_option(name);
    if (!option) return fail("unknown option " + quoted(name) + " (see shardsight --help)");

    std::string_view value;
    if (option->kind == Kind::Flag) {
      if (equals != std::string_view::npos) return fail(std::string{name} + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && std::string_view{args[i + 1]}.substr(0, 2) != "--") {
      value = args[++i];
    } else {
      return fail(std::string{name} + " needs a value (see shardsight --help)");
    }
    if (std::string problem = apply(name, value, result.options); !problem.empty()) {
      return fail(std::move(problem));
    }
  }
  return result;
}

ParsedOptions parse_options(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse_options(args);
}

const char* usage_text() {
  return R"(usage: shardsight [options]
  --data-dir DIR      where the preference store lives (default $XDG_DATA_HOME/shardsight,
                      else ~/.local/share/shardsight)
  --content DIR       packaged resources (default: next to the binary, then the install prefix)
  --headless          no window; offscreen rendering where GLES is available, else none; no sound
  --window WxH        window size in pixels (default 540x960, portrait)
  --dpi N             screen density reported to the game (default: the display's)
  --lang NAME         device language as an English name ("German"), instead of the system's
  --seed N            seed of the random draws
  --fixed-dt S        every frame advances game time by S seconds; a headless run then goes
                      as fast as the machine allows (a window paces to the display)
  --frames N          quit after N frames
  --script FILE       scripted input, one event a line: `FRAME down X Y`, `FRAME move X Y`,
                      `FRAME up`, `FRAME key back` (window pixels, origin top-left; frames
                      count from 1)
  --screenshot N:PNG  save frame N as a PNG (repeatable)
  --events-log FILE   append every analytics event as one JSON line (name and parameters)
  --dump-state FILE   at exit write JSON: level statuses, star counts, packs, the current
                      screen, the level being played, the menu's state and what the screen
                      shows (every text, image and button, in window pixels)
  --autoplay N        the play bot: plays N levels through the real input path, then quits
  --help              show this text
  --version           show the version
)";
}

const char* version_text() {
  return "shardsight 0.1.0";
}

std::string default_data_dir(const char* xdg_data_home, const char* home) {
  // The XDG rules call a relative path there invalid, to be ignored.
  if (xdg_data_home && *xdg_data_home == '/') return std::string{xdg_data_home} + "/shardsight";
  if (home && *home) return std::string{home} + "/.local/share/shardsight";
  return {};
}

}  // namespace shardsight::app
