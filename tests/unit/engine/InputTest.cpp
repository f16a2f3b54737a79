// The per-frame input state: coordinates, touches and the multi-touch switch, edges of a frame,
// keys and their holders, pad buttons, the stick and what steers.
#include "engine/platform/Input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

using namespace shardsight::engine;

namespace {

// Feeds window events into an Input and checks the state that comes out, frame by frame. Mouse,
// touch, key, pad and stick events are given between calls of begin_frame, which ends the edges
// and the wheel movement of the frame before while holds carry on. Positions enter with y
// downwards and are read back with y upwards, flipped by the window height that the fixture sets
// before each test. Tests built on the fixture each get a new Input, so nothing carries over
// between them; the accessor test works on the shared one instead.
class InputState : public ::testing::Test {
 protected:
  // The height is what y is flipped by: with 960, a window y of 200 reads back as 760.
  void SetUp() override { input.set_window_size(540, 960); }

  // Reads through touch_count and touch, so one comparison checks both which fingers are tracked
  // and their index order.
  std::vector<std::int64_t> touch_ids() const {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < input.touch_count(); ++i) ids.push_back(input.touch(i).id);
    return ids;
  }

  // Inside the fixture this member hides the free function input(), which is why the accessor test
  // is a plain TEST.
  Input input;
};

}  // namespace

// Only y changes, to height minus y: 100 becomes 860 in a window 960 high and 100 in one 200 high.
TEST(InputCoordinates, WindowTopLeftBecomesGameBottomLeft) {
  struct Case {
    Vec2 window;
    float height;
    Vec2 game;
  };
  const Case cases[] = {
      {{0, 0}, 960, {0, 960}},        // top-left corner
      {{540, 960}, 960, {540, 0}},    // bottom-right corner
      {{270, 480}, 960, {270, 480}},  // centre stays
      {{10, 100}, 960, {10, 860}},   {{10, 100}, 200, {10, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_to_game(c.window, c.height), c.game)
        << "window (" << c.window.x << ", " << c.window.y << ") height " << c.height;
  }
}

// The position follows every move, held or not: 960 - 200 = 760 before the press, 960 - 260 = 700
// during it.
TEST_F(InputState, MousePositionIsInGamePixelsWithTheButtonHeldOrNot) {
  input.mouse_move(100, 200);
  EXPECT_FALSE(input.mouse_button_held());
  EXPECT_EQ(input.mouse_position(), Vec2(100, 760));
  input.mouse_button(true);
  EXPECT_TRUE(input.mouse_button_held());
  input.mouse_move(120, 260);
  EXPECT_EQ(input.mouse_position(), Vec2(120, 700));
  input.mouse_button(false);
  EXPECT_FALSE(input.mouse_button_held());
}

TEST_F(InputState, ResizingChangesTheFlipOfLaterPositions) {
  input.set_window_size(1080, 1920);
  // 1920 - 20 = 1900; the fixture's height of 960 would have given 940.
  input.touch_down(1, 10, 20);
  EXPECT_EQ(input.touch(0).position, Vec2(10, 1900));
}

TEST_F(InputState, MultiTouchOffTracksOnlyTheFirstFingerUntilItLifts) {
  input.set_multi_touch_enabled(false);
  input.touch_down(7, 100, 100);
  input.touch_down(8, 300, 300);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{7});
  // A move of the ignored finger must neither add a touch nor shift the tracked one, whose own
  // move gives 960 - 120 = 840.
  input.touch_move(8, 310, 310);
  input.touch_move(7, 110, 120);
  EXPECT_EQ(input.touch(0).position, Vec2(110, 840));

  input.touch_up(7);
  EXPECT_EQ(input.touch_count(), 0);
  // The finger that was ignored stays ignored for as long as it is down.
  input.touch_move(8, 320, 320);
  EXPECT_EQ(input.touch_count(), 0);
  // A new finger is taken although 8 is still down, since only the tracked finger's place counts.
  input.touch_down(9, 50, 60);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{9});
  // Lifting the ignored finger must not drop the tracked one.
  input.touch_up(8);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{9});
}

TEST_F(InputState, MultiTouchOnTracksEveryFingerInTheOrderTheyWentDown) {
  // The ids go down out of numeric order, so a list sorted by id would fail here.
  input.touch_down(3, 10, 10);
  input.touch_down(1, 20, 20);
  input.touch_down(2, 30, 30);
  EXPECT_EQ(touch_ids(), (std::vector<std::int64_t>{3, 1, 2}));
  input.touch_up(3);
  EXPECT_EQ(touch_ids(), (std::vector<std::int64_t>{1, 2}));
  // Index 0 now means finger 1, as later touches move up when an earlier one lifts.
  EXPECT_EQ(input.touch(0).position, Vec2(20, 940));
}

TEST_F(InputState, SwitchingMultiTouchOffKeepsOnlyTheFirstTouch) {
  input.touch_down(1, 10, 10);
  input.touch_down(2, 20, 20);
  input.set_multi_touch_enabled(false);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{1});
  input.touch_up(1);
  // Finger 2 was dropped by the switch, so its moves do not bring it back even once finger 1 is
  // gone.
  input.touch_move(2, 25, 25);
  EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputState, AskingForATouchThatIsNotDownThrows) {
  input.touch_down(1, 10, 10);
  // The argument is an index, not an id: finger 1 is down, but it sits at index 0.
  EXPECT_THROW(input.touch(1), std::out_of_range);
  EXPECT_THROW(input.touch(-1), std::out_of_range);
}

TEST_F(InputState, BackKeyAndWheelLastOneFrame) {
  input.begin_frame();
  input.key_back();
  // Wheel movements within a frame add up: 1.5 - 0.5 = 1.0.
  input.wheel(1.5f);
  input.wheel(-0.5f);
  EXPECT_TRUE(input.back_pressed_this_frame());
  EXPECT_FLOAT_EQ(input.wheel_delta(), 1.0f);
  input.begin_frame();
  EXPECT_FALSE(input.back_pressed_this_frame());
  EXPECT_FLOAT_EQ(input.wheel_delta(), 0.0f);
}

TEST_F(InputState, PointerEdgesFollowHeldAcrossFrames) {
  struct Frame {
    bool press;
    bool release;
    // Expected after all events of the frame; down and up are its edges.
    bool held, down, up;
  };
  // A press and release in one frame shows both edges; holding shows none.
  const Frame frames[] = {
      {true, false, true, true, false},  {false, false, true, false, false},
      {false, true, false, false, true}, {false, false, false, false, false},
      {true, true, false, true, true},
  };
  int n = 0;
  for (const auto& f : frames) {
    // Must come before the frame's events, because it clears the edges they set.
    input.begin_frame();
    // The press goes first, so a frame with both ends with the pointer not held.
    if (f.press) input.mouse_button(true);
    if (f.release) input.mouse_button(false);
    EXPECT_EQ(input.pointer_held(), f.held) << "frame " << n;
    EXPECT_EQ(input.pointer_down_this_frame(), f.down) << "frame " << n;
    EXPECT_EQ(input.pointer_up_this_frame(), f.up) << "frame " << n;
    ++n;
  }
}

TEST_F(InputState, MouseAndTouchTogetherAreOnePointer) {
  input.begin_frame();
  input.touch_down(1, 100, 100);
  input.mouse_move(300, 300);
  input.mouse_button(true);
  EXPECT_TRUE(input.pointer_down_this_frame());
  // The held mouse button comes before the first touch.
  EXPECT_EQ(input.pointer_position(), Vec2(300, 660));
  // The finger still holds the pointer, so letting go of the mouse is no up edge; the position
  // passes to the touch, 960 - 100 = 860. Only the last holder's release gives the edge.
  input.begin_frame();
  input.mouse_button(false);
  EXPECT_FALSE(input.pointer_up_this_frame());
  EXPECT_EQ(input.pointer_position(), Vec2(100, 860));
  input.touch_up(1);
  EXPECT_TRUE(input.pointer_up_this_frame());
}

TEST_F(InputState, ReleasedPointerStaysWhereItWasLetGo) {
  input.touch_down(1, 100, 100);
  input.touch_move(1, 200, 150);
  input.touch_up(1);
  // A mouse moving without its button does not take the pointer over; it stays at the finger's
  // last place, 960 - 150 = 810.
  input.mouse_move(400, 400);
  EXPECT_EQ(input.pointer_position(), Vec2(200, 810));
}

TEST(InputAccessor, IsOneSharedState) {
  input().set_window_size(540, 960);
  // The state outlives this test, so a fresh frame is begun before anything is checked.
  input().begin_frame();
  input().key_back();
  EXPECT_TRUE(input().back_pressed_this_frame());
  input().begin_frame();
  EXPECT_FALSE(input().back_pressed_this_frame());
}

TEST_F(InputState, AKeyStaysHeldUntilEverySourceHoldingItLetsGo) {
  input.key_down(Key::Left);  // the arrow
  input.key_down(Key::Left);  // and A, its letter
  input.key_up(Key::Left);
  EXPECT_TRUE(input.key_held(Key::Left));
  input.key_up(Key::Left);
  EXPECT_FALSE(input.key_held(Key::Left));
  // This release finds no hold left. Were the count to drop to -1, the next press would only bring
  // it back to 0 and the key would not read as held.
  input.key_up(Key::Left);
  input.key_down(Key::Left);
  EXPECT_TRUE(input.key_held(Key::Left)) << "a stray release does not count against a press";
}

TEST_F(InputState, PressesAreEdgesOfAFrameAndRepeatsPressAgainWithoutHolding) {
  input.begin_frame();
  input.key_down(Key::Down);
  EXPECT_TRUE(input.key_pressed(Key::Down));
  input.begin_frame();
  EXPECT_FALSE(input.key_pressed(Key::Down));
  EXPECT_TRUE(input.key_held(Key::Down));
  // The second argument marks a repeat: it sets the press edge again but adds no hold, so the
  // single key_up below is enough.
  input.key_down(Key::Down, true);
  EXPECT_TRUE(input.key_pressed(Key::Down)) << "the system's repeat";
  input.key_up(Key::Down);
  EXPECT_FALSE(input.key_held(Key::Down)) << "a repeat is no second hold";

  input.begin_frame();
  // A tap gives the press edge alone, and consume takes that edge away before the frame is over.
  input.key_tap(Key::Tab);
  EXPECT_TRUE(input.key_pressed(Key::Tab));
  EXPECT_FALSE(input.key_held(Key::Tab));
  input.consume(Key::Tab);
  EXPECT_FALSE(input.key_pressed(Key::Tab));
}

TEST_F(InputState, PadButtonsAreTheKeysTheyStandFor) {
  struct Case {
    PadButton button;
    // Empty for a button that holds no key at all.
    std::optional<Key> key;
  };
  const Case cases[] = {
      {PadButton::A, Key::Enter},
      {PadButton::B, Key::Back},
      {PadButton::DpadUp, Key::Up},
      {PadButton::DpadDown, Key::Down},
      {PadButton::DpadLeft, Key::Left},
      {PadButton::DpadRight, Key::Right},
      {PadButton::LeftShoulder, Key::PageUp},
      {PadButton::RightShoulder, Key::PageDown},
      {PadButton::X, std::nullopt},
      {PadButton::Start, std::nullopt},
  };
  for (const Case& c : cases) {
    input.begin_frame();
    input.pad_button(c.button, true);
    for (std::size_t k = 0; k < kKeyCount; ++k) {
      const Key key = static_cast<Key>(k);
      // Every key is checked, so a button holding a second key fails too. An empty optional equals
      // no key, so X and Start must leave all of them up.
      EXPECT_EQ(input.key_held(key), c.key == key)
          << pad_button_name(c.button) << " holds " << key_name(key);
    }
    input.pad_button(c.button, false);
    if (c.key) {
      EXPECT_FALSE(input.key_held(*c.key)) << pad_button_name(c.button);
    }
  }
}

TEST_F(InputState, SteeringAddsTheHeldDirectionsAndTheStickPastItsDeadZone) {
  struct Case {
    std::vector<Key> held;
    Vec2 stick;
    Vec2 steering;
  };
  // With linear scaling, 0.6 giving 0.5 fits a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2). Two held
  // keys give a full (-1, 1), while a stick at (1, 1) is brought back to length 1.
  const Case cases[] = {
      {{}, {0, 0}, {0, 0}},
      {{Key::Right}, {0, 0}, {1, 0}},
      {{Key::Left, Key::Up}, {0, 0}, {-1, 1}},
      {{Key::Left, Key::Right}, {0, 0}, {0, 0}},
      {{}, {0.15f, -0.1f}, {0, 0}},  // a stick at rest near its middle
      {{}, {0, -1}, {0, -1}},
      {{}, {0.6f, 0}, {0.5f, 0}},  // past the dead zone, scaled to reach 1 at the rim
      {{}, {1, 1}, {0.70710677f, 0.70710677f}},
      {{Key::Right}, {1, 0}, {1, 0}},  // the sum is held within reach
  };
  for (const Case& c : cases) {
    // One Input serves all cases, so the holds of the case before must go, and begin_frame ends
    // its presses, which steer as well.
    input.release_keys();
    input.begin_frame();
    for (Key key : c.held) input.key_down(key);
    input.set_stick(c.stick);
    EXPECT_NEAR(input.steering().x, c.steering.x, 1e-5f);
    EXPECT_NEAR(input.steering().y, c.steering.y, 1e-5f);
  }
}

TEST_F(InputState, AKeyTappedWithinAFrameSteersForThatFrame) {
  input.begin_frame();
  input.key_tap(Key::Up);
  // The key is not held after a tap, so steering has to count the frame's presses too.
  EXPECT_EQ(input.steering(), Vec2(0, 1));
  input.begin_frame();
  EXPECT_EQ(input.steering(), Vec2(0, 0));
}

TEST_F(InputState, TheStickPressesADirectionOnceUntilItComesBack) {
  struct Step {
    Vec2 stick;
    bool right_pressed;
  };
  // The press comes somewhere between 0.5 and 0.7, and the stick is ready again only somewhere
  // between 0.4 and 0.1. The gap keeps a stick wavering around one threshold from pressing
  // repeatedly.
  const Step steps[] = {
      {{0.5f, 0}, false},                      // not far enough
      {{0.7f, 0}, true},  {{1.0f, 0}, false},  // held there: once
      {{0.4f, 0}, false}, {{0.8f, 0}, false},  // not back near the middle yet
      {{0.1f, 0}, false}, {{0.9f, 0}, true},
  };
  for (const Step& s : steps) {
    input.begin_frame();
    input.set_stick(s.stick);
    EXPECT_EQ(input.key_pressed(Key::Right), s.right_pressed) << s.stick.x;
    EXPECT_FALSE(input.key_held(Key::Right)) << "the stick steers, it holds no key";
  }
  input.begin_frame();
  // The stick goes straight from right to down without passing the middle: Right being used up
  // does not block another direction, and negative y is Down.
  input.set_stick({0, -0.9f});
  EXPECT_TRUE(input.key_pressed(Key::Down));
}

TEST_F(InputState, ReleasingTheKeysLetsGoOfEverything) {
  input.key_down(Key::Left);
  input.key_down(Key::Left);
  input.pad_button(PadButton::DpadUp, true);
  input.set_stick({1, 0});
  // One call clears both holds on Left, the pad's hold on Up and the stick. No frame has begun
  // since the presses, so these must stop steering as well, or Up would leave y at 1.
  input.release_keys();
  EXPECT_FALSE(input.key_held(Key::Left));
  EXPECT_FALSE(input.key_held(Key::Up));
  EXPECT_EQ(input.steering(), Vec2(0, 0));
}

TEST(KeyNames, EveryKeyAndButtonHasTheNameItIsFoundBy) {
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    // The round trip also catches two keys sharing a name, since one name can lead back to only
    // one of them.
    EXPECT_EQ(key_named(key_name(key)), key) << key_name(key);
  }
  for (std::size_t b = 0; b < kPadButtonCount; ++b) {
    const PadButton button = static_cast<PadButton>(b);
    EXPECT_EQ(pad_button_named(pad_button_name(button)), button) << pad_button_name(button);
  }
  // The enumerator's spelling is not the key's name; a failed lookup gives an empty optional, not
  // some default key.
  EXPECT_EQ(key_named("Enter"), std::nullopt);
  EXPECT_EQ(pad_button_named(""), std::nullopt);
}
