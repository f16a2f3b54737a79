// SDL events into the input feed: buttons, touches without double counting, back key, wheel.
#include "engine/platform/desktop/SdlInput.hpp"

#include "engine/platform/Input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace shardsight::engine;

namespace {

// Coordinates are SDL's, with the origin at the top left. A which of 0 stands for an ordinary
// mouse; SDL_TOUCH_MOUSEID marks mouse events that SDL derives from a touch.
SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger coordinates are fractions of the window from 0 to 1, not pixels. SDL_MOUSE_TOUCHID as the
// device marks touches that SDL derives from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A repeat other than 0 marks the further key-down events SDL sends while a key stays held.
SDL_Event key_down(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

class SdlInputFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    // The height is needed to turn SDL's downward y into the feed's upward one, and finger
    // fractions are scaled by this size.
    input.set_window_size(540, 960);
    input.begin_frame();
  }
  // Passes no window, so mouse coordinates count as drawable pixels and are not scaled.
  void feed(const SDL_Event& e) { feed_sdl_event(e, input); }
  Input input;
};

}  // namespace

TEST_F(SdlInputFeed, LeftButtonIsThePrimaryButtonAtItsPosition) {
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
  EXPECT_TRUE(input.mouse_button_held());
  // Measured from the bottom: 960 - 200 = 760.
  EXPECT_EQ(input.mouse_position(), Vec2(100, 760));
  feed(mouse_motion(110, 250));
  EXPECT_EQ(input.mouse_position(), Vec2(110, 710));
  feed(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 260));
  EXPECT_FALSE(input.mouse_button_held());
  // The release brings its own position, which counts even without a motion event before it: 960 -
  // 260 = 700.
  EXPECT_EQ(input.pointer_position(), Vec2(120, 700));
}

TEST_F(SdlInputFeed, OtherButtonsAreNotThePrimaryButton) {
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200));
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 200));
  EXPECT_FALSE(input.mouse_button_held());
}

TEST_F(SdlInputFeed, AFingerCountsOnceThoughSdlAlsoReportsItAsAMouse) {
  feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
  // The two mouse events repeat the same touch at the same place; taking them as well would press
  // the primary button on top of the touch.
  feed(mouse_motion(270, 240, SDL_TOUCH_MOUSEID));
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 240, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input.mouse_button_held());
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touch(0).id, 5);
  // 0.5 * 540 = 270, and 960 - 0.25 * 960 = 720.
  EXPECT_EQ(input.touch(0).position, Vec2(270, 720));

  feed(finger(SDL_FINGERMOTION, 5, 0.25f, 0.5f));
  EXPECT_EQ(input.touch(0).position, Vec2(135, 480));
  feed(finger(SDL_FINGERUP, 5, 0.0f, 1.0f));
  EXPECT_EQ(input.touch_count(), 0);
  // The pointer stays where the finger left, at the bottom left corner, after the touch itself is
  // gone.
  EXPECT_EQ(input.pointer_position(), Vec2(0, 0));
  // Down and up both hold because SetUp made the only begin_frame call: a tap that starts and ends
  // within one frame must not be lost.
  EXPECT_TRUE(input.pointer_down_this_frame());
  EXPECT_TRUE(input.pointer_up_this_frame());
}

TEST_F(SdlInputFeed, TouchesMadeUpFromTheMouseAreDropped) {
  // The opposite case: here the mouse event is the real one and the touch its copy.
  feed(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480));
  EXPECT_EQ(input.touch_count(), 0);
  EXPECT_TRUE(input.mouse_button_held());
}

TEST_F(SdlInputFeed, EscapeAndAndroidBackAreTheBackKeyButNotTheirRepeats) {
  struct Case {
    SDL_Keycode key;
    Uint8 repeat;
    bool back;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, 0, true},     {SDLK_AC_BACK, 0, true}, {SDLK_ESCAPE, 1, false},
      {SDLK_BACKSPACE, 0, false}, {SDLK_q, 0, false},
  };
  for (const auto& c : cases) {
    // Clears the press of the case before; otherwise the repeated Escape, which follows a real
    // press, would still read as pressed.
    input.begin_frame();
    feed(key_down(c.key, c.repeat));
    EXPECT_EQ(input.back_pressed_this_frame(), c.back) << SDL_GetKeyName(c.key);
  }
}

TEST_F(SdlInputFeed, WheelFollowsTheUsersDirection) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 2.0f;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  feed(e);
  EXPECT_FLOAT_EQ(input.wheel_delta(), 2.0f);
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  e.wheel.preciseY = 0.5f;
  feed(e);
  // Wheel movement adds up within a frame, and a flipped event counts with its sign reversed: 2.0
  // - 0.5 = 1.5.
  EXPECT_FLOAT_EQ(input.wheel_delta(), 1.5f);
}

TEST_F(SdlInputFeed, OnlyInputEventsAreTaken) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(feed_sdl_event(quit, input));
  // The result tells whether the event was an input event, not whether it had an effect, so a key
  // that is not the back key is taken too.
  EXPECT_TRUE(feed_sdl_event(key_down(SDLK_a), input));
}

TEST(SdlInputWindow, MousePositionsScaleFromWindowUnitsToDrawablePixels) {
  // SDL reads the driver's name when video starts, so it must be set before that; the offscreen
  // driver needs no display.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Input input;
  input.set_window_size(540, 960);  // a drawable of twice the window's units
  // With the window given, positions are scaled by drawable size over window size, here 2, before
  // y is turned over: x = 200 and y = 960 - 240 = 720.
  feed_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 120), input, window);
  EXPECT_EQ(input.mouse_position(), Vec2(200, 720));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
