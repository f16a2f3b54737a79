// The command line: every option, its defaults, and one clear line for a bad argument.
#include "app/Options.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace shardsight::app;
using ::testing::HasSubstr;

// Feeds argument lists to parse_options and checks the ParsedOptions that comes back: filled
// fields when ok() holds, a single line in error when it does not. Two tables carry most cases,
// one pairing good command lines with a predicate, the other pairing bad ones with the exact
// message. The remaining tests cover the defaults, the argv form, the usage text and the choice of
// data folder.
TEST(Options, LeftOutEverythingIsTheDefault) {
  ParsedOptions parsed = parse_options(std::vector<std::string>{});
  // An ASSERT, because the fields below say nothing about defaults if the parse itself failed.
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const Options& o = parsed.options;
  EXPECT_TRUE(o.data_dir.empty());
  EXPECT_TRUE(o.content_dir.empty());
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.window.width, 540);
  EXPECT_EQ(o.window.height, 960);
  // One check over five fields: a failure says that some option was set, not which one. The
  // default of autoplay_input is checked by the row with no arguments in the next test.
  EXPECT_FALSE(o.dpi || o.seed || o.fixed_dt || o.frames || o.autoplay);
  EXPECT_TRUE(o.lang.empty() && o.script.empty() && o.events_log.empty() && o.dump_state.empty() &&
              o.screenshots.empty());
  EXPECT_FALSE(o.help || o.version);
}

TEST(Options, GoodCommandLinesSetTheirFields) {
  struct Case {
    std::vector<std::string> args;
    // A predicate instead of a whole expected Options, so that a row names just the fields it is
    // about.
    std::function<bool(const Options&)> holds;
    const char* what;
  };
  // Values come either as the next argument or after an equals sign, and rows cover both. A
  // repeated --seed keeps the last value, so 1 then 2 gives 2, while a repeated --screenshot adds
  // to a list. --bogus is an error by itself in the next test, yet beside --help the parse must
  // succeed; --version does the same for a bad --frames.
  const Case cases[] = {
      {{"--data-dir", "/tmp/d"},
       [](const Options& o) { return o.data_dir == "/tmp/d"; },
       "data dir"},
      {{"--content=/opt/c"},
       [](const Options& o) { return o.content_dir == "/opt/c"; },
       "content, with ="},
      {{"--headless"}, [](const Options& o) { return o.headless; }, "headless"},
      {{"--window", "1080x1920"},
       [](const Options& o) { return o.window.width == 1080 && o.window.height == 1920; },
       "window"},
      {{"--window=300X200"},
       [](const Options& o) { return o.window.width == 300 && o.window.height == 200; },
       "window, capital X"},
      {{"--dpi", "320"}, [](const Options& o) { return o.dpi == 320.0f; }, "dpi"},
      {{"--dpi", "2.5e2"}, [](const Options& o) { return o.dpi == 250.0f; }, "dpi, exponent"},
      {{"--lang", "German"}, [](const Options& o) { return o.lang == "German"; }, "lang"},
      {{"--seed", "0"}, [](const Options& o) { return o.seed == 0u; }, "seed 0"},
      {{"--seed", "4294967295"},
       [](const Options& o) { return o.seed == 4294967295u; },
       "largest seed"},
      {{"--fixed-dt", "0.02"}, [](const Options& o) { return o.fixed_dt == 0.02f; }, "fixed dt"},
      {{"--frames", "0"}, [](const Options& o) { return o.frames == 0u; }, "no frames"},
      {{"--frames", "600"}, [](const Options& o) { return o.frames == 600u; }, "frames"},
      {{"--script", "drag.txt"}, [](const Options& o) { return o.script == "drag.txt"; }, "script"},
      {{"--screenshot", "30:a.png", "--screenshot=1:dir/b:c.png"},
       [](const Options& o) {
         // The size comes first so that the indexing after it is never reached on a shorter list.
         // Only the first colon splits: 1:dir/b:c.png is frame 1 and path dir/b:c.png.
         return o.screenshots.size() == 2 && o.screenshots[0].frame == 30 &&
                o.screenshots[0].path == "a.png" && o.screenshots[1].frame == 1 &&
                o.screenshots[1].path == "dir/b:c.png";
       },
       "screenshots, repeated, in order"},
      {{"--events-log", "e.jsonl"},
       [](const Options& o) { return o.events_log == "e.jsonl"; },
       "events log"},
      {{"--dump-state", "s.json"},
       [](const Options& o) { return o.dump_state == "s.json"; },
       "dump state"},
      {{"--autoplay", "3"}, [](const Options& o) { return o.autoplay == 3; }, "autoplay"},
      {{"--autoplay", "3", "--autoplay-input", "pad"},
       [](const Options& o) { return o.autoplay == 3 && o.autoplay_input == BotInput::Pad; },
       "autoplay by pad"},
      {{"--autoplay-input=keys"},
       [](const Options& o) { return o.autoplay_input == BotInput::Keys; },
       "autoplay by keys"},
      {{},
       [](const Options& o) { return o.autoplay_input == BotInput::Pointer; },
       "autoplay by pointer unless asked"},
      {{"--headless", "web+shardsight:level=AAAA"},
       [](const Options& o) { return o.headless && o.open_level == "web+shardsight:level=AAAA"; },
       "a link of the game's scheme, as its desktop file hands it on"},
      {{"--seed", "1", "--seed", "2"},
       [](const Options& o) { return o.seed == 2u; },
       "the last of a repeated option wins"},
      {{"--help"}, [](const Options& o) { return o.help && !o.version; }, "help"},
      {{"--version"}, [](const Options& o) { return o.version && !o.help; }, "version"},
      {{"--bogus", "--help"}, [](const Options& o) { return o.help; }, "help wins over errors"},
      {{"--frames", "x", "--version"},
       [](const Options& o) { return o.version; },
       "version wins over errors"},
  };
  for (const auto& c : cases) {
    ParsedOptions parsed = parse_options(c.args);
    // EXPECT, not ASSERT, lets the remaining rows run after a failure; the text in what tells
    // which row it was, since a lambda cannot be printed.
    EXPECT_TRUE(parsed.ok()) << c.what << ": " << parsed.error;
    EXPECT_TRUE(c.holds(parsed.options)) << c.what;
  }
}

// The messages are compared whole, so a change of wording in the parser has to be made here too.
TEST(Options, BadCommandLinesGiveOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A missing value and an empty one differ: --seed at the end needs a value, while --data-dir=
  // has one and got nothing. After --script, --headless is not taken as its value, but -1 after
  // --seed is, and then fails the range check. 4294967296 is one past the largest seed accepted
  // above. A second link is refused whether the first came bare or through --open-level. In the
  // last row the value is 5000 nines and an x, so the message keeps 120 nines, adds an ellipsis
  // and gives the full 5001 bytes.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"level.glb"}, "unexpected argument 'level.glb'"},
      {{"web+shardsight:level=AAAA", "web+shardsight:level=BBBB"},
       "unexpected argument 'web+shardsight:level=BBBB'"},
      {{"--open-level", "#level=AAAA", "web+shardsight:level=BBBB"},
       "unexpected argument 'web+shardsight:level=BBBB'"},
      {{"https://shardsight.example/#level=AAAA"},
       "unexpected argument 'https://shardsight.example/#level=AAAA'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed"}, "--seed needs a value"},
      {{"--script", "--headless"}, "--script needs a value"},
      {{"--data-dir="}, "--data-dir: expected a directory, got nothing"},
      {{"--lang", ""}, "--lang: expected a language name in English, such as German, got nothing"},
      {{"--window", "540"},
       "--window: expected WIDTHxHEIGHT in pixels, such as 540x960, got '540'"},
      {{"--window", "0x960"},
       "--window: expected WIDTHxHEIGHT in pixels, such as 540x960, got '0x960'"},
      {{"--window", "540x960x2"},
       "--window: expected WIDTHxHEIGHT in pixels, such as 540x960, got '540x960x2'"},
      {{"--window", "-540x960"},
       "--window: expected WIDTHxHEIGHT in pixels, such as 540x960, got '-540x960'"},
      {{"--dpi", "0"}, "--dpi: expected dots per inch above 0, such as 320, got '0'"},
      {{"--dpi", "wide"}, "--dpi: expected dots per inch above 0, such as 320, got 'wide'"},
      {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295, got '-1'"},
      {{"--seed", "4294967296"},
       "--seed: expected a whole number from 0 to 4294967295, got '4294967296'"},
      {{"--fixed-dt", "0"},
       "--fixed-dt: expected seconds per frame above 0, such as 0.02, got '0'"},
      {{"--fixed-dt", "inf"},
       "--fixed-dt: expected seconds per frame above 0, such as 0.02, got 'inf'"},
      {{"--frames", "1.5"}, "--frames: expected a whole number of frames, got '1.5'"},
      {{"--autoplay", "0"}, "--autoplay: expected a number of levels of at least 1, got '0'"},
      {{"--autoplay-input", "mouse"},
       "--autoplay-input: expected pointer, keys or pad, got 'mouse'"},
      {{"--screenshot", "30"}, "--screenshot: expected FRAME:FILE, such as 30:shot.png, got '30'"},
      {{"--screenshot", "30:"},
       "--screenshot: expected FRAME:FILE, such as 30:shot.png, got '30:'"},
      {{"--screenshot", "x:a.png"},
       "--screenshot: expected FRAME:FILE, such as 30:shot.png, got 'x:a.png'"},
      {{"--screenshot", "0:a.png"}, "--screenshot: frames count from 1, got '0:a.png'"},
      {{"--headless", "--frames", "10", "--oops"}, "unknown option '--oops'"},
      // What a line quotes is escaped and cut.
      {{"--seed", "1\n\x1b[2J"},
       "--seed: expected a whole number from 0 to 4294967295, got "
       "'1\\n\\x1b[2J'"},
      {{"--frames", std::string(5000, '9') + "x"},
       "--frames: expected a whole number of frames, got '" + std::string(120, '9') +
           "\xe2\x80\xa6 (5001 bytes)'"},
  };
  for (const auto& c : cases) {
    ParsedOptions parsed = parse_options(c.args);
    // The expected message doubles as the label of the row.
    EXPECT_FALSE(parsed.ok()) << c.error;
    EXPECT_EQ(parsed.error, c.error);
    // The comparison above would accept a line break that the table itself expects; this holds the
    // table to one line as well.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << c.error;
  }
}

TEST(Options, ReadsArgvWithoutTheProgramName) {
  const char* argv[] = {"shardsight", "--headless", "--frames", "5"};
  // The count of 4 includes the program name. Were it not skipped, it would be refused as an
  // unexpected argument, as level.glb is above.
  ParsedOptions parsed = parse_options(4, argv);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.frames, 5u);
}

TEST(Options, UsageListsEveryOption) {
  for (const char* option : {"--data-dir", "--content", "--headless", "--window", "--dpi", "--lang",
                             "--seed", "--fixed-dt", "--frames", "--script", "--screenshot",
                             "--events-log", "--dump-state", "--autoplay", "--help", "--version"}) {
    // The two spaces before and the one after pin the whole name: --autoplay is not found in an
    // entry for --autoplay-input.
    EXPECT_THAT(usage_text(), HasSubstr(std::string{"  "} + option + " ")) << option;
    // The 1 serves options that take a value and is a stray argument to those that do not, so many
    // of these parses may fail. Only the unknown option message counts here, as it would mean that
    // the usage text lists something the parser does not know.
    ParsedOptions parsed = parse_options(std::vector<std::string>{option, "1"});
    EXPECT_THAT(parsed.error, ::testing::Not(HasSubstr("unknown option"))) << option;
  }
}

// The first argument is the XDG data folder and the second the home folder, with null for a
// variable that is not set. An empty first argument counts as unset too. The game's own folder
// name is added to whichever base is used, after .local/share when that is the home folder.
TEST(Options, DataDirFollowsXdgThenHome) {
  EXPECT_EQ(default_data_dir("/x/data", "/home/p"), "/x/data/shardsight");
  EXPECT_EQ(default_data_dir("", "/home/p"), "/home/p/.local/share/shardsight");
  EXPECT_EQ(default_data_dir(nullptr, "/home/p"), "/home/p/.local/share/shardsight");
  // With no base at all the result is empty, not a path relative to the working directory.
  EXPECT_EQ(default_data_dir(nullptr, nullptr), "");
  // The XDG rules: a relative path there is invalid and to be ignored.
  EXPECT_EQ(default_data_dir("data", "/home/p"), "/home/p/.local/share/shardsight");
  // A relative path is ignored even when there is no home folder to fall back on.
  EXPECT_EQ(default_data_dir("./x", nullptr), "");
}
