// Scripted input: reading scripts, reporting bad lines, and playing them into the input state.
#include "engine/platform/InputScript.hpp"

#include "TempFiles.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/ScriptPlayer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace shardsight::engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Text that parses gives "(no error)", so a table of messages can hold good lines among the bad.
// Only InputScriptError is caught; any other exception escapes and fails the test.
std::string parse_error(const std::string& text) {
  try {
    InputScript::parse(text, "script.txt");
  } catch (const InputScriptError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(InputScriptParse, MalformedLinesNameTheFileAndLine) {
  // This general line answers an unknown command or a wrong number of words. Once the command and
  // its word count are right, a bad name, number or stroke gets a message of its own.
  const std::string expected =
      "expected 'down X Y', 'move X Y', 'up', 'key NAME', 'pad BUTTON', 'stick X Y' or 'drop PATH'";
  const std::string keys =
      "keys: back, enter, space, left, right, up, down, tab, shift+tab, pageup, pagedown, home, "
      "end";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"# header\n\n3 jump 4", "script.txt:3: " + expected + ", got 'jump 4'"},
      {"1 down 5", "script.txt:1: " + expected + ", got 'down 5'"},
      {"1 up now", "script.txt:1: " + expected + ", got 'up now'"},
      {"1 key escape", "script.txt:1: unknown key 'escape'; " + keys},
      {"1 key Left", "script.txt:1: unknown key 'Left'; " + keys},
      {"1 key", "script.txt:1: " + expected + ", got 'key'"},
      {"1 key left now",
       "script.txt:1: expected 'key NAME', 'key NAME down' or 'key NAME up', "
       "got 'now' after the name"},
      {"1 key left down up", "script.txt:1: " + expected + ", got 'key left down up'"},
      {"1 pad start", "(no error)"},
      {"1 pad z",
       "script.txt:1: unknown pad button 'z'; buttons: a, b, x, y, back, guide, start, "
       "leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, "
       "dpright"},
      {"1 pad b held",
       "script.txt:1: expected 'pad NAME', 'pad NAME down' or 'pad NAME up', "
       "got 'held' after the name"},
      {"1 stick 1", "script.txt:1: " + expected + ", got 'stick 1'"},
      {"1 stick 1.5 0",
       "script.txt:1: expected 'stick X Y' with X and Y from -1 to 1, got "
       "'stick 1.5 0'"},
      {"1 stick 0 -1.01",
       "script.txt:1: expected 'stick X Y' with X and Y from -1 to 1, got "
       "'stick 0 -1.01'"},
      {"1 stick nan 0",
       "script.txt:1: expected 'stick X Y' with X and Y from -1 to 1, got "
       "'stick nan 0'"},
      {"1 DOWN 4 5", "script.txt:1: " + expected + ", got 'DOWN 4 5'"},
      {"1 drop", "script.txt:1: " + expected + ", got 'drop'"},
      {"1 drop   \t", "script.txt:1: " + expected + ", got 'drop'"},
      {"1 drop # the path is a comment", "script.txt:1: " + expected + ", got 'drop'"},
      {"1 DROP a.png", "script.txt:1: " + expected + ", got 'DROP a.png'"},
      {"7", "script.txt:1: " + expected + ", got nothing after the frame"},
      {"1 down 5 x", "script.txt:1: expected 'down X Y' with X and Y in pixels, got 'down 5 x'"},
      {"1 move 1 nan",
       "script.txt:1: expected 'move X Y' with X and Y in pixels, got 'move 1 nan'"},
      {"1 move 1e999 2",
       "script.txt:1: expected 'move X Y' with X and Y in pixels, got 'move 1e999 2'"},
      {"abc down 1 2", "script.txt:1: expected a frame number at the start of the line, got 'abc'"},
      {"-1 up", "script.txt:1: expected a frame number at the start of the line, got '-1'"},
      {"1.5 up", "script.txt:1: expected a frame number at the start of the line, got '1.5'"},
      {"0 up", "script.txt:1: frames count from 1, got frame 0"},
      {"2 up\n\n1 up", "script.txt:3: frame 1 comes after frame 2; frames must not decrease"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_error(c.text), c.message) << c.text;
}

TEST(InputScriptParse, ReadsEventsSkippingCommentsAndBlankLines) {
  // The text mixes what a hand-written script may hold: a Windows line end, an indented line, a
  // tab as separator and a comment after a command.
  const char* text =
      "# a drag\r\n"
      "\n"
      "  2 down 270 480   # press in the middle\n"
      "2\tmove 271.5 480\n"
      "5 up\n"
      "5 key back\n";
  InputScript script = InputScript::parse(text, "drag.txt");
  const auto& events = script.events();
  // The count is asserted, not just expected, because the lines below index into the events.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].frame, 2u);
  EXPECT_EQ(events[0].action, InputScript::Action::Down);
  EXPECT_EQ(events[0].x, 270.0f);
  EXPECT_EQ(events[0].y, 480.0f);
  // Two events of the same frame keep the order in which the script gives them.
  EXPECT_EQ(events[1].action, InputScript::Action::Move);
  EXPECT_EQ(events[1].x, 271.5f);
  EXPECT_EQ(events[2].frame, 5u);
  EXPECT_EQ(events[2].action, InputScript::Action::Up);
  EXPECT_EQ(events[3].action, InputScript::Action::KeyPress);
  EXPECT_EQ(events[3].key, Key::Back);
  // A key named without "down" or "up" is tapped.
  EXPECT_EQ(events[3].stroke, InputScript::Stroke::Tap);
}

TEST(InputScriptParse, KeysAndPadButtonsAreTappedOrHeldAndTheStickTakesItsAxes) {
  struct Case {
    std::string line;
    InputScript::Action action;
    Key key;
    PadButton button;
    InputScript::Stroke stroke;
  };
  using A = InputScript::Action;
  using S = InputScript::Stroke;
  // Key rows fill the button column with A, and pad rows fill the key column with Back. Those
  // values mean nothing, and the loop compares only the column that belongs to the row's action.
  const Case cases[] = {
      {"3 key enter", A::KeyPress, Key::Enter, PadButton::A, S::Tap},
      {"3 key shift+tab", A::KeyPress, Key::ShiftTab, PadButton::A, S::Tap},
      {"3 key left down", A::KeyPress, Key::Left, PadButton::A, S::Hold},
      {"3 key pagedown up", A::KeyPress, Key::PageDown, PadButton::A, S::Release},
      {"3 pad b", A::PadPress, Key::Back, PadButton::B, S::Tap},
      {"3 pad dpleft down", A::PadPress, Key::Back, PadButton::DpadLeft, S::Hold},
      {"3 pad rightshoulder up", A::PadPress, Key::Back, PadButton::RightShoulder, S::Release},
  };
  for (const auto& c : cases) {
    // The events are copied, not bound to a reference: the parsed script is a temporary that is
    // gone at the end of this statement.
    const auto events = InputScript::parse(c.line, "keys.txt").events();
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].action, c.action) << c.line;
    if (c.action == A::KeyPress) {
      EXPECT_EQ(events[0].key, c.key) << c.line;
    } else {
      EXPECT_EQ(events[0].button, c.button) << c.line;
    }
    EXPECT_EQ(events[0].stroke, c.stroke) << c.line;
  }
  // One value lies inside the range and the other on its edge, since -1 and 1 themselves are
  // allowed.
  const auto stick = InputScript::parse("4 stick -0.5 1", "stick.txt").events();
  ASSERT_EQ(stick.size(), 1u);
  EXPECT_EQ(stick[0].action, A::Stick);
  EXPECT_EQ(stick[0].x, -0.5f);
  EXPECT_EQ(stick[0].y, 1.0f);
}

TEST(InputScriptParse, DropTakesTheRestOfTheLineAsItsPath) {
  struct Case {
    std::string line;
    std::string path;
  };
  // Spaces inside a path are kept, even two in a row, while blanks and a carriage return around it
  // are trimmed. A comment is cut off first. Words that look like another command are still part
  // of the path.
  const Case cases[] = {
      {"3 drop disc.png", "disc.png"},
      {"3 drop /tmp/my  holiday photo.png", "/tmp/my  holiday photo.png"},
      {"3\tdrop\t  spaced.png \t\r", "spaced.png"},
      {"3 drop a.png # dropped mid-game", "a.png"},
      {"3 drop down 1 2", "down 1 2"},
  };
  for (const auto& c : cases) {
    const InputScript script = InputScript::parse(c.line, "drop.txt");
    ASSERT_EQ(script.events().size(), 1u) << c.line;
    EXPECT_EQ(script.events()[0].action, InputScript::Action::Drop) << c.line;
    EXPECT_EQ(script.events()[0].frame, 3u) << c.line;
    EXPECT_EQ(script.events()[0].path, c.path) << c.line;
  }
}

TEST(InputScriptParse, EmptyScriptHasNoEvents) {
  EXPECT_TRUE(InputScript::parse("", "empty.txt").events().empty());
  EXPECT_TRUE(InputScript::parse("# nothing\n\n", "empty.txt").events().empty());
}

TEST(InputScriptLoad, NamesTheFileItReads) {
  const std::string path = shardsight::test::temp_path("input-script.txt");
  {
    // The stream lives in a block of its own so that it is closed, and its text written out,
    // before the script is loaded.
    std::ofstream out(path);
    out << "1 down 10 10\n1 fly\n";
  }
  try {
    InputScript::load(path);
    FAIL() << "a malformed file loaded";
  } catch (const InputScriptError& e) {
    EXPECT_THAT(e.what(), StartsWith(path + ":2: expected"));
  }
  try {
    InputScript::load(path + ".missing");
    FAIL() << "a missing file loaded";
  } catch (const InputScriptError& e) {
    // A file that cannot be opened has no line to name, so the path is followed by the reason
    // alone.
    EXPECT_THAT(e.what(), StartsWith(path + ".missing: cannot read the input script ("));
  }
  // A directory reads as nothing at all, which would pass for an empty script.
  const std::string folder = shardsight::test::temp_path("script-folder");
  std::filesystem::create_directories(folder);
  try {
    InputScript::load(folder);
    FAIL() << "a directory loaded";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), folder + ": is a directory, not an input script");
  }
  std::filesystem::remove(folder);
}

TEST(ScriptPlayer, DrivesThePrimaryButtonFrameByFrameInGamePixels) {
  ScriptPlayer player(
      InputScript::parse("2 down 100 200\n"
                         "3 move 150 300\n"
                         "4 up\n"
                         "4 key back\n"
                         "6 down 10 20\n"
                         "6 up\n",
                         "drag.txt"));
  struct Frame {
    bool held;
    Vec2 position;
    bool down, up, back;
  };
  // Positions keep their last value while nothing moves the pointer, so frames 4 and 5 repeat
  // frame 3. In frame 6 the button is pressed and released at once: it is no longer held when the
  // frame is checked, yet both the press and the release are reported.
  const Frame expected[] = {
      {false, {0, 0}, false, false, false},      // frame 1: nothing yet
      {true, {100, 760}, true, false, false},    // 2: press, y flipped in a 960 window
      {true, {150, 660}, false, false, false},   // 3: drag
      {false, {150, 660}, false, true, true},    // 4: release and back
      {false, {150, 660}, false, false, false},  // 5: quiet
      {false, {10, 940}, true, true, false},     // 6: a tap inside one frame
  };
  Input input;
  // The height must be known before the first event, since scripts count y from the top and the
  // game from the bottom: 960 - 200 = 760, 960 - 300 = 660 and 960 - 20 = 940.
  input.set_window_size(540, 960);
  // Frames count from 1, as they do in a script.
  std::uint64_t frame = 1;
  for (const auto& e : expected) {
    // begin_frame clears what was pressed or released in the last frame, so it has to run before
    // feed. Run after it, it would wipe out the events just played.
    input.begin_frame();
    player.feed(frame, input);
    EXPECT_EQ(input.mouse_button_held(), e.held) << "frame " << frame;
    EXPECT_EQ(input.pointer_position(), e.position) << "frame " << frame;
    EXPECT_EQ(input.pointer_down_this_frame(), e.down) << "frame " << frame;
    EXPECT_EQ(input.pointer_up_this_frame(), e.up) << "frame " << frame;
    EXPECT_EQ(input.back_pressed_this_frame(), e.back) << "frame " << frame;
    ++frame;
  }
  EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, HoldsKeysPadButtonsAndTheStickAsTheDevicesWould) {
  ScriptPlayer player(
      InputScript::parse("2 key right down\n"
                         "3 pad dpright down\n"
                         "4 key right up\n"
                         "5 pad dpright up\n"
                         "5 pad a\n"
                         "6 stick 0 -1\n"
                         "7 pad rightshoulder\n"
                         "8 stick 0 0\n",
                         "keys.txt"));
  struct Frame {
    bool right_held;
    bool enter_pressed;
    bool page_down_pressed;
    Vec2 steering;
  };
  // Right counts as held while either the key or the d-pad holds it, so letting go of the key in
  // frame 4 changes nothing and only frame 5 releases it. Two holders still steer by 1, not 2. The
  // stick keeps its last position until the script moves it, which is why frame 7 still steers
  // down.
  const Frame expected[] = {
      {false, false, false, {0, 0}},   // 1: nothing yet
      {true, false, false, {1, 0}},    // 2: the key goes down
      {true, false, false, {1, 0}},    // 3: the d-pad holds it too
      {true, false, false, {1, 0}},    // 4: the d-pad still holds it
      {false, true, false, {0, 0}},    // 5: let go; A is Enter
      {false, false, false, {0, -1}},  // 6: the stick pushed down
      {false, false, true, {0, -1}},   // 7: the right shoulder pages down
      {false, false, false, {0, 0}},   // 8: the stick at rest
  };
  // No window size is set, as nothing in this script has a pointer position to convert.
  Input input;
  std::uint64_t frame = 1;
  for (const auto& e : expected) {
    input.begin_frame();
    player.feed(frame, input);
    EXPECT_EQ(input.key_held(Key::Right), e.right_held) << "frame " << frame;
    EXPECT_EQ(input.key_pressed(Key::Enter), e.enter_pressed) << "frame " << frame;
    EXPECT_EQ(input.key_pressed(Key::PageDown), e.page_down_pressed) << "frame " << frame;
    EXPECT_EQ(input.steering(), e.steering) << "frame " << frame;
    ++frame;
  }
  // Neither the keys nor the pad's A may pass for the primary mouse button.
  EXPECT_FALSE(input.mouse_button_held());
}

TEST(ScriptPlayer, FeedsSkippedFramesLateRatherThanNever) {
  ScriptPlayer player(InputScript::parse("2 down 10 10\n3 move 40 50\n9 up\n", "s.txt"));
  Input input;
  input.set_window_size(100, 100);
  input.begin_frame();
  // Feeding frame 5 plays every event up to it that is still waiting, here those of frames 2 and
  // 3, in order. The button ends up held at the position of the later move, and only the event of
  // frame 9 remains.
  player.feed(5, input);
  EXPECT_TRUE(input.mouse_button_held());
  // In a window 100 high, y = 50 turns into 100 - 50 = 50, so the flip does not show.
  EXPECT_EQ(input.mouse_position(), Vec2(40, 50));
  EXPECT_FALSE(player.finished());
  // No begin_frame comes between the two calls; only the held state is checked here, which does
  // not depend on it.
  player.feed(9, input);
  EXPECT_FALSE(input.mouse_button_held());
  EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, HandsDroppedFilesOverAtTheirFrameAndTouchesNoInput) {
  std::vector<std::pair<std::uint64_t, std::string>> dropped;
  // The counter is declared before the player because the drop callback captures it by reference
  // and records its value at the moment of each drop. The loop below advances this same variable.
  std::uint64_t frame = 1;
  ScriptPlayer player(InputScript::parse("2 drop first.png\n"
                                         "4 drop my photo.jpg\n"
                                         "4 drop third.png\n",
                                         "drops.txt"),
                      [&](const std::string& path) { dropped.emplace_back(frame, path); });
  Input input;
  input.set_window_size(540, 960);
  for (; frame <= 5; ++frame) {
    input.begin_frame();
    player.feed(frame, input);
    EXPECT_FALSE(input.mouse_button_held()) << "frame " << frame;
    EXPECT_FALSE(input.pointer_down_this_frame()) << "frame " << frame;
    EXPECT_FALSE(input.back_pressed_this_frame()) << "frame " << frame;
  }
  // Drops of one frame arrive in the script's order, and a path with a space arrives whole.
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {
      {2, "first.png"}, {4, "my photo.jpg"}, {4, "third.png"}};
  EXPECT_EQ(dropped, expected);

  // A run that takes no drops plays the rest of the script all the same.
  ScriptPlayer deaf(InputScript::parse("1 drop a.png\n2 down 5 5\n", "deaf.txt"));
  input.begin_frame();
  deaf.feed(2, input);
  EXPECT_TRUE(input.mouse_button_held());
  EXPECT_TRUE(deaf.finished());
}
