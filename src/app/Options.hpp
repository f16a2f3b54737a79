// The command line: what a run of shardsight was asked to do.
//
// Every field left out means the default that `shardsight --help` describes; an empty text or
// an empty optional stands for "not given", so main() can tell where to fall back to the system.
// Frame numbers count from 1, the first frame of the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shardsight::app {

struct WindowSize {
  int width = 540;
  int height = 960;
};

struct Screenshot {
  std::uint64_t frame = 1;
  std::string path{};
};

// What the play bot plays with: a finger or the mouse, the keyboard, or a gamepad.
enum class BotInput { Pointer, Keys, Pad };

struct Options {
  std::string data_dir{};     // empty: default_data_dir()
  std::string content_dir{};  // empty: next to the binary, then the install prefix
  bool headless = false;
  WindowSize window{};
  std::optional<float> dpi{};  // empty: the display's
  std::string lang{};          // English language name; empty: the system's
  std::optional<std::uint32_t> seed{};
  std::optional<float> fixed_dt{};  // seconds of game time per frame
  std::optional<std::uint64_t> frames{};
  std::string script{};
  std::vector<Screenshot> screenshots{};  // in the order given
  std::string events_log{};
  std::string dump_state{};
  std::optional<int> autoplay{};  // levels for the play bot
  BotInput autoplay_input = BotInput::Pointer;
  std::string import_picture{};  // a picture to make an own level of
  std::string open_level{};      // a level link, or its payload alone
  bool help = false;
  bool version = false;

  // A run whose frames are counted (a fixed frame time, a frame count, a script, screenshots,
  // the play bot) runs every frame; any other rests while nothing changes.
  bool rests() const {
    return !fixed_dt && !frames && script.empty() && screenshots.empty() && !autoplay;
  }
};

struct ParsedOptions {
  Options options;
  // One line saying what is wrong with the command line; empty when it is good.
  std::string error{};
  bool ok() const { return error.empty(); }
};

// What main() returns for a bad command line.
inline constexpr int kUsageExitCode = 2;

// `args` without the program name. --help or --version anywhere wins over everything else. One
// argument of the game's link scheme ("web+shardsight:level=...") is a level link to open, as
// --open-level takes it.
ParsedOptions parse_options(const std::vector<std::string>& args);
ParsedOptions parse_options(int argc, const char* const* argv);

// The text of --help and of --version.
const char* usage_text();
const char* version_text();

// $XDG_DATA_HOME/shardsight, else $HOME/.local/share/shardsight (null or empty means unset, and
// a relative XDG_DATA_HOME is ignored, as the XDG rules say); empty when neither is set.
std::string default_data_dir(const char* xdg_data_home, const char* home);

}  // namespace shardsight::app
