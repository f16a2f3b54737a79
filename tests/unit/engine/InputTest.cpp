// The per-frame input state: coordinates, touches and the multi-touch switch, edges of a frame.
#include "engine/platform/Input.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace shardsight::engine;

namespace {

// Gives each test a new Input in a window 960 high, so a window y of 100 is expected back as 860.
class InputState : public ::testing::Test {
 protected:
  void SetUp() override { input.set_window_size(540, 960); }

  // Lists the ids by index, which lets a test check the number of touches and their order in one
  // comparison.
  std::vector<std::int64_t> touch_ids() const {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < input.touch_count(); ++i) ids.push_back(input.touch(i).id);
    return ids;
  }

  Input input;
};

}  // namespace

TEST(InputCoordinates, WindowTopLeftBecomesGameBottomLeft) {
  struct Case {
    Vec2 window;
    float height;
    Vec2 game;
  };
  // x passes through and y becomes the height minus y. The last two cases use the same point with
  // two heights: 960 - 100 = 860 and 200 - 100 = 100.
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
  // From here on the flip uses the new height: 1920 - 20 = 1900, where the old one would give 940.
  input.set_window_size(1080, 1920);
  input.touch_down(1, 10, 20);
  EXPECT_EQ(input.touch(0).position, Vec2(10, 1900));
}

TEST_F(InputState, MultiTouchOffTracksOnlyTheFirstFingerUntilItLifts) {
  input.set_multi_touch_enabled(false);
  input.touch_down(7, 100, 100);
  input.touch_down(8, 300, 300);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{7});
  // A move of the ignored finger must not be taken for one of the tracked finger. Finger 7 then
  // ends at 960 - 120 = 840.
  input.touch_move(8, 310, 310);
  input.touch_move(7, 110, 120);
  EXPECT_EQ(input.touch(0).position, Vec2(110, 840));

  input.touch_up(7);
  EXPECT_EQ(input.touch_count(), 0);
  // The finger that was ignored stays ignored for as long as it is down.
  input.touch_move(8, 320, 320);
  EXPECT_EQ(input.touch_count(), 0);
  // Finger 8 is still down, yet a new finger can be tracked because finger 7 has lifted.
  input.touch_down(9, 50, 60);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{9});
  // Lifting an untracked finger must leave the tracked one alone.
  input.touch_up(8);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{9});
}

TEST_F(InputState, MultiTouchOnTracksEveryFingerInTheOrderTheyWentDown) {
  input.touch_down(3, 10, 10);
  input.touch_down(1, 20, 20);
  input.touch_down(2, 30, 30);
  EXPECT_EQ(touch_ids(), (std::vector<std::int64_t>{3, 1, 2}));
  // The touches behind the lifted one move up an index, so index 0 now belongs to finger 1 at 960
  // - 20 = 940.
  input.touch_up(3);
  EXPECT_EQ(touch_ids(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(input.touch(0).position, Vec2(20, 940));
}

TEST_F(InputState, SwitchingMultiTouchOffKeepsOnlyTheFirstTouch) {
  input.touch_down(1, 10, 10);
  input.touch_down(2, 20, 20);
  // Drops the second touch at once. Its later move must not bring it back, even after the first
  // finger has lifted.
  input.set_multi_touch_enabled(false);
  EXPECT_EQ(touch_ids(), std::vector<std::int64_t>{1});
  input.touch_up(1);
  input.touch_move(2, 25, 25);
  EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputState, AskingForATouchThatIsNotDownThrows) {
  input.touch_down(1, 10, 10);
  // The argument is an index and not an id: finger 1 sits at index 0, so index 1 is already past
  // the end.
  EXPECT_THROW(input.touch(1), std::out_of_range);
  EXPECT_THROW(input.touch(-1), std::out_of_range);
}

TEST_F(InputState, BackKeyAndWheelLastOneFrame) {
  input.begin_frame();
  input.key_back();
  // Wheel steps within a frame add up: 1.5 - 0.5 = 1.0.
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
    // Edges belong to the frame begun here. The press is sent before the release, so the last row
    // ends with the pointer up and both edges set.
    input.begin_frame();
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
  input.begin_frame();
  input.mouse_button(false);
  // The pointer counts as held while the finger is down, so letting go of the button is no
  // release. The position falls back to the touch, at 960 - 100 = 860.
  EXPECT_FALSE(input.pointer_up_this_frame());
  EXPECT_EQ(input.pointer_position(), Vec2(100, 860));
  input.touch_up(1);
  EXPECT_TRUE(input.pointer_up_this_frame());
}

TEST_F(InputState, ReleasedPointerStaysWhereItWasLetGo) {
  input.touch_down(1, 100, 100);
  input.touch_move(1, 200, 150);
  input.touch_up(1);
  // A mouse moving without its button does not take over the pointer, which stays where the finger
  // lifted: 960 - 150 = 810.
  input.mouse_move(400, 400);
  EXPECT_EQ(input.pointer_position(), Vec2(200, 810));
}

TEST(InputAccessor, IsOneSharedState) {
  // This state outlives the test. A frame is begun before the key press and another after it, so
  // no back press is left behind for other users of input().
  input().set_window_size(540, 960);
  input().begin_frame();
  input().key_back();
  EXPECT_TRUE(input().back_pressed_this_frame());
  input().begin_frame();
  EXPECT_FALSE(input().back_pressed_this_frame());
}
