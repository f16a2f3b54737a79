// Reading the command line into Options.
#include "app/Options.hpp"

#include "engine/LineText.hpp"
#include "maker/LevelLink.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>
#include <utility>

namespace shardsight::app {
namespace {

// Turns command-line arguments into Options through one table, kOptions, which also yields the
// --help text. parse_options() looks up each name, settles where its value comes from and hands it
// to the entry's apply function, which parses and stores it or returns a message. The first
// message ends the reading and replaces the options read so far with defaults. The small parsers
// at the top report only success or failure, and the entries word the errors.
template <class Int>
bool parse_whole(std::string_view text, Int& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: `12x` stops at the x and fails. A leading space or plus sign
  // fails too, as does a number too large for Int.
  return !text.empty() && error == std::errc{} && stop == end;
}

// A stream in the classic locale rather than from_chars, whose floating-point form older libc++
// lacks, or strtod, which follows the process locale's decimal separator.
bool parse_positive(std::string_view text, float& value) {
  std::istringstream in{std::string{text}};
  in.imbue(std::locale::classic());
  double parsed = 0.0;
  in >> std::noskipws >> parsed;
  // With noskipws a leading space fails, and peek() finds anything left over, as in `1.5x`. The
  // stream is tested before peek(), which may itself set the fail bit once the end has been
  // reached. The range is checked while the value is still a double: 1e39 is finite there but
  // above the largest float, so it is refused before the cast.
  if (text.empty() || !in || in.peek() != std::char_traits<char>::eof() || !std::isfinite(parsed) ||
      parsed <= 0.0 || parsed > std::numeric_limits<float>::max()) {
    return false;
  }
  value = static_cast<float>(parsed);
  return true;
}

bool parse_window(std::string_view text, WindowSize& size) {
  // Splits at the first x of either case: `540X960` gives 540 and 960, while `540x960x2` leaves
  // `960x2` as the height, which parse_whole() refuses.
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int width = 0;
  int height = 0;
  constexpr int kLargest = 16384;
  if (!parse_whole(text.substr(0, x), width) || !parse_whole(text.substr(x + 1), height) ||
      width < 1 || height < 1 || width > kLargest || height > kLargest) {
    return false;
  }
  // Written only once both sides have passed, so a refused text leaves the caller's size as it
  // was.
  size = {.width = width, .height = height};
  return true;
}

// Cut and escaped: an argument may be anything.
std::string quoted(std::string_view text) {
  return "'" + engine::printable_for_line(text) + "'";
}

// Stores a text option's value; an empty one is wrong.
std::string take_text(std::string_view name, std::string_view value, std::string& field,
                      const char* what) {
  // An empty value does get this far, from `--data-dir=` or from an empty argument after the name.
  if (value.empty()) return std::string{name} + ": expected " + what + ", got nothing";
  field = std::string{value};
  return {};
}

// One option: how --help shows it and how its value is read. `apply` stores the value and
// returns what is wrong with it, or nothing; a flag (no argument) is given no value.
struct OptionInfo {
  std::string_view name;
  std::string_view argument;  // empty: a flag
  std::string_view help;      // its lines after the first sit under the first
  // A plain function pointer, which a lambda without captures converts to, so the table can be
  // constexpr. Such a lambda can reach the run's state only through `options`.
  std::string (*apply)(std::string_view name, std::string_view value, Options& options);
};

// The order here is the order in --help. An entry with an empty argument text is a flag:
// parse_options() then refuses `=value` and leaves the following argument alone.
constexpr OptionInfo kOptions[] = {
    {"--data-dir", "DIR",
     "where the preference store lives (default $XDG_DATA_HOME/shardsight,\n"
     "else ~/.local/share/shardsight)",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.data_dir, "a directory");
     }},
    {"--content", "DIR",
     "packaged resources (default: next to the binary, then the install prefix)",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.content_dir, "a directory");
     }},
    {"--headless", "",
     "no window; offscreen rendering where GLES is available, else none; no sound",
     [](std::string_view, std::string_view, Options& options) {
       options.headless = true;
       return std::string{};
     }},
    {"--window", "WxH", "window size in pixels (default 540x960, portrait)",
     [](std::string_view, std::string_view value, Options& options) {
       if (parse_window(value, options.window)) return std::string{};
       return "--window: expected WIDTHxHEIGHT in pixels, such as 540x960, got " + quoted(value);
     }},
    {"--dpi", "N", "screen density reported to the game (default: the display's)",
     [](std::string_view, std::string_view value, Options& options) {
       float dpi = 0.0f;
       if (!parse_positive(value, dpi)) {
         return "--dpi: expected dots per inch above 0, such as 320, got " + quoted(value);
       }
       options.dpi = dpi;
       return std::string{};
     }},
    {"--lang", "NAME", "device language as an English name (\"German\"), instead of the system's",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.lang, "a language name in English, such as German");
     }},
    {"--seed", "N", "seed of the random draws",
     [](std::string_view, std::string_view value, Options& options) {
       std::uint32_t seed = 0;
       // The unsigned 32-bit type sets the range: parse_whole() takes no minus sign for it, and
       // 4294967296 overflows and is refused.
       if (!parse_whole(value, seed)) {
         return "--seed: expected a whole number from 0 to 4294967295, got " + quoted(value);
       }
       options.seed = seed;
       return std::string{};
     }},
    {"--fixed-dt", "S",
     "every frame advances game time by S seconds; a headless run then goes\n"
     "as fast as the machine allows (a window paces to the display)",
     [](std::string_view, std::string_view value, Options& options) {
       float dt = 0.0f;
       if (!parse_positive(value, dt)) {
         return "--fixed-dt: expected seconds per frame above 0, such as 0.02, got " +
                quoted(value);
       }
       options.fixed_dt = dt;
       return std::string{};
     }},
    {"--frames", "N", "quit after N frames",
     [](std::string_view, std::string_view value, Options& options) {
       std::uint64_t frames = 0;
       if (!parse_whole(value, frames)) {
         return "--frames: expected a whole number of frames, got " + quoted(value);
       }
       options.frames = frames;
       return std::string{};
     }},
    {"--script", "FILE",
     "scripted input, one event a line: `FRAME down X Y`, `FRAME move X Y`,\n"
     "`FRAME up` (window pixels, origin top-left; frames count from 1),\n"
     "`FRAME key NAME [down|up]` (back, enter, space, left, right, up, down,\n"
     "tab, shift+tab, pageup, pagedown, home, end), `FRAME pad BUTTON\n"
     "[down|up]` (a, b, dpup, leftshoulder...), `FRAME stick X Y` (-1 to 1,\n"
     "y up), `FRAME drop PATH` (a file dropped on the window)",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.script, "an input script file");
     }},
    {"--screenshot", "N:PNG", "save frame N as a PNG (repeatable)",
     [](std::string_view, std::string_view value, Options& options) {
       // Only the first colon splits, so the path may hold more of them: `30:a:b.png` is frame 30
       // and file `a:b.png`.
       const std::size_t colon = value.find(':');
       Screenshot shot;
       // The missing colon is tested first, since the last test, for an empty file name, means
       // something only when a colon was found.
       if (colon == std::string_view::npos || !parse_whole(value.substr(0, colon), shot.frame) ||
           colon + 1 == value.size()) {
         return "--screenshot: expected FRAME:FILE, such as 30:shot.png, got " + quoted(value);
       }
       if (shot.frame == 0) return "--screenshot: frames count from 1, got " + quoted(value);
       shot.path = std::string{value.substr(colon + 1)};
       // Appended, so each use adds a picture. Options that hold a single value are overwritten
       // instead, and the last use wins.
       options.screenshots.push_back(std::move(shot));
       return std::string{};
     }},
    {"--events-log", "FILE", "append every analytics event as one JSON line (name and parameters)",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.events_log, "a file to append events to");
     }},
    {"--dump-state", "FILE",
     "at exit write JSON: level statuses, star counts, packs, the current\n"
     "screen, the level being played, the menu's state and what the screen\n"
     "shows (every text, image and button, in window pixels)",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.dump_state, "a file to write the state to");
     }},
    {"--autoplay", "N", "the play bot: plays N levels through the real input path, then quits",
     [](std::string_view, std::string_view value, Options& options) {
       int levels = 0;
       // The type is signed, so `-3` parses as a number and it is the lower bound that refuses it.
       if (!parse_whole(value, levels) || levels < 1) {
         return "--autoplay: expected a number of levels of at least 1, got " + quoted(value);
       }
       options.autoplay = levels;
       return std::string{};
     }},
    {"--autoplay-input", "KIND", "what the play bot plays with: pointer (the default), keys or pad",
     [](std::string_view, std::string_view value, Options& options) {
       constexpr std::pair<std::string_view, BotInput> kKinds[] = {
           {"pointer", BotInput::Pointer}, {"keys", BotInput::Keys}, {"pad", BotInput::Pad}};
       // Kinds match exactly, case included: `Keys` is refused.
       for (const auto& [name, kind] : kKinds) {
         if (value == name) {
           options.autoplay_input = kind;
           return std::string{};
         }
       }
       return "--autoplay-input: expected pointer, keys or pad, got " + quoted(value);
     }},
    {"--import", "PICTURE",
     "make a level of the player's own from a picture (kept in the data dir):\n"
     "PNG, JPEG, WebP, HEIC, AVIF or GIF; a file, a FIFO or /dev/stdin",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.import_picture, "a picture file");
     }},
    {"--open-level", "LINK", "play the level a share link carries, and offer to keep it",
     [](std::string_view name, std::string_view value, Options& options) {
       return take_text(name, value, options.open_level, "a level link");
     }},
    {"--help", "", "show this text",
     [](std::string_view, std::string_view, Options& options) {
       options.help = true;
       return std::string{};
     }},
    {"--version", "", "show the version",
     [](std::string_view, std::string_view, Options& options) {
       options.version = true;
       return std::string{};
     }},
};

// Returns null for an unknown name. Names must match in full, so `--data` does not find
// --data-dir.
const OptionInfo* find_option(std::string_view name) {
  for (const OptionInfo& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string make_usage_text() {
  constexpr std::size_t kHelpColumn = 22;
  std::string text =
      "Usage: shardsight [options] [web+shardsight:LINK]\n"
      "A link of the game's own scheme, web+shardsight:level=..., opens the level it carries.\n"
      "\nOptions:\n";
  for (const OptionInfo& option : kOptions) {
    std::string shown = "  " + std::string{option.name};
    if (!option.argument.empty()) shown += " " + std::string{option.argument};
    // Pads the name to the help column but keeps at least two spaces. `  --data-dir DIR` is 16
    // characters and grows to 22; `  --autoplay-input KIND` is 23 and grows to 25, so its help
    // starts three columns further right.
    shown.resize(std::max(shown.size() + 2, kHelpColumn), ' ');
    text += shown;
    for (const char c : option.help) {
      text += c;
      // Indents each continuation line to the help column, which is why the help texts in the
      // table hold bare line breaks.
      if (c == '\n') text += std::string(kHelpColumn, ' ');
    }
    text += '\n';
  }
  return text;
}

}  // namespace

// Scans for --help, then for --version, before reading anything else, so either one wins over an
// error elsewhere on the line, and --help wins over --version wherever the two stand. The scans
// compare whole arguments and do not ask whether one was meant as another option's value.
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
    // Drops what was read before the error, so a failed result carries default options and never a
    // half-read command line.
    result.options = Options{};
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // What the desktop file hands on when a link of the game's own scheme is opened.
    if (arg.starts_with(maker::kLinkSchemeName) && result.options.open_level.empty()) {
      result.options.open_level = std::string{arg};
      continue;
    }
    // substr() also copes with an empty argument, which is refused here. A lone `-` passes and
    // then fails as an unknown option.
    if (arg.substr(0, 1) != "-") {
      return fail("unexpected argument " + quoted(arg));
    }
    std::size_t equals = arg.find('=');
    // Without an equals sign the position is npos and the name is the whole argument. Only the
    // first sign splits, so `--open-level=a=b` has the value `a=b`.
    std::string_view name = arg.substr(0, equals);
    const OptionInfo* option = find_option(name);
    if (!option) return fail("unknown option " + quoted(name));

    std::string_view value;
    if (option->argument.empty()) {
      if (equals != std::string_view::npos) return fail(std::string{name} + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && std::string_view{args[i + 1]}.substr(0, 2) != "--") {
      // Steps past the argument used as the value, so the loop does not read it again. Only a
      // leading `--` stops an argument from being taken: `--seed -5` reaches the seed parser and
      // is refused there, while `--seed --headless` reports a missing value. A value that does
      // start with two dashes has to be joined on with an equals sign.
      value = args[++i];
    } else {
      return fail(std::string{name} + " needs a value");
    }
    if (std::string problem = option->apply(name, value, result.options); !problem.empty()) {
      return fail(std::move(problem));
    }
  }
  return result;
}

ParsedOptions parse_options(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse_options(args);
}

const char* usage_text() {
  // Built on the first call and kept for the rest of the program, so the returned pointer stays
  // valid.
  static const std::string text = make_usage_text();
  return text.c_str();
}

const char* version_text() {
  return "shardsight 0.1.0";
}

std::string default_data_dir(const char* xdg_data_home, const char* home) {
  // The XDG rules call a relative path there invalid, to be ignored.
  if (xdg_data_home && *xdg_data_home == '/') return std::string{xdg_data_home} + "/shardsight";
  // A relative XDG path ends up here too: `data` with the home `/home/me` gives
  // `/home/me/.local/share/shardsight`.
  if (home && *home) return std::string{home} + "/.local/share/shardsight";
  return {};
}

}  // namespace shardsight::app
