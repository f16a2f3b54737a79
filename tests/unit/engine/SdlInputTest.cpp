// SDL events into the input feed: buttons, touches without double counting, keys and their
// repeats, a gamepad's buttons and stick, the wheel.
#include "engine/platform/desktop/SdlInput.hpp"

#include "engine/platform/Input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

using namespace shardsight::engine;

namespace {

// The default `which` of 0 stands for a real mouse; tests pass SDL_TOUCH_MOUSEID for the mouse
// events that SDL makes up from touches.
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

// Here x and y are fractions of the window from 0 to 1, with y growing downwards, unlike the mouse
// helpers' whole window units.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key_down(SDL_Keycode key, Uint8 repeat = 0, Uint16 modifiers = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = modifiers;
  e.key.repeat = repeat;
  return e;
}

SDL_Event key_up(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
  SDL_Event e = key_down(key, 0, modifiers);
  e.type = SDL_KEYUP;
  return e;
}

SDL_Event pad_button(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

SDL_Event pad_axis(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

class SdlInputFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    // Positions are flipped against this height, and a finger's fractions are multiplied by this
    // size, so the expected numbers in the tests depend on it.
    input.set_window_size(540, 960);
    input.begin_frame();
  }
  void feed(const SDL_Event& e) { feed_sdl_event(e, input); }
  Input input;
};

}  // namespace

TEST_F(SdlInputFeed, LeftButtonIsThePrimaryButtonAtItsPosition) {
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
  EXPECT_TRUE(input.mouse_button_held());
  // SDL counts y from the top and the game from the bottom: 960 - 200 = 760.
  EXPECT_EQ(input.mouse_position(), Vec2(100, 760));
  feed(mouse_motion(110, 250));
  EXPECT_EQ(input.mouse_position(), Vec2(110, 710));
  feed(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 260));
  EXPECT_FALSE(input.mouse_button_held());
  // The release carries a position of its own, which replaces the one from the last motion: 960 -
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
  // The same touch again, as SDL's mouse emulation reports it; the id marks it as a copy, and it
  // must not press the mouse button.
  feed(mouse_motion(270, 240, SDL_TOUCH_MOUSEID));
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 240, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input.mouse_button_held());
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touch(0).id, 5);
  // Half of 540 is 270, and a quarter of the way down leaves 960 * 0.75 = 720 from the bottom.
  EXPECT_EQ(input.touch(0).position, Vec2(270, 720));

  feed(finger(SDL_FINGERMOTION, 5, 0.25f, 0.5f));
  EXPECT_EQ(input.touch(0).position, Vec2(135, 480));
  feed(finger(SDL_FINGERUP, 5, 0.0f, 1.0f));
  EXPECT_EQ(input.touch_count(), 0);
  EXPECT_EQ(input.pointer_position(), Vec2(0, 0));
  // The test never starts a new frame after SetUp, so a tap that begins and ends within one frame
  // must still show both its press and its release.
  EXPECT_TRUE(input.pointer_down_this_frame());
  EXPECT_TRUE(input.pointer_up_this_frame());
}

TEST_F(SdlInputFeed, TouchesMadeUpFromTheMouseAreDropped) {
  // The opposite emulation: SDL_MOUSE_TOUCHID marks a touch made up from a mouse, so here the
  // mouse event is the one that counts.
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
    // Nothing is released between the cases, so only the new frame clears the press of the case
    // before.
    input.begin_frame();
    feed(key_down(c.key, c.repeat));
    EXPECT_EQ(input.back_pressed_this_frame(), c.back) << SDL_GetKeyName(c.key);
  }
}

TEST_F(SdlInputFeed, KeysAreWhatTheGameDoesWithThem) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<Key> key_pressed;
  };
  const Case cases[] = {
      {SDLK_LEFT, KMOD_NONE, Key::Left},
      {SDLK_a, KMOD_NONE, Key::Left},
      {SDLK_RIGHT, KMOD_NONE, Key::Right},
      {SDLK_d, KMOD_NONE, Key::Right},
      {SDLK_UP, KMOD_NONE, Key::Up},
      {SDLK_w, KMOD_NONE, Key::Up},
      {SDLK_DOWN, KMOD_NONE, Key::Down},
      {SDLK_s, KMOD_NONE, Key::Down},
      {SDLK_RETURN, KMOD_NONE, Key::Enter},
      {SDLK_KP_ENTER, KMOD_NONE, Key::Enter},
      {SDLK_SPACE, KMOD_NONE, Key::Space},
      {SDLK_TAB, KMOD_NONE, Key::Tab},
      {SDLK_TAB, KMOD_LSHIFT, Key::ShiftTab},
      {SDLK_PAGEUP, KMOD_NONE, Key::PageUp},
      {SDLK_PAGEDOWN, KMOD_NONE, Key::PageDown},
      {SDLK_HOME, KMOD_NONE, Key::Home},
      {SDLK_END, KMOD_NONE, Key::End},
      {SDLK_ESCAPE, KMOD_NONE, Key::Back},
      {SDLK_q, KMOD_NONE, std::nullopt},
      {SDLK_F1, KMOD_NONE, std::nullopt},
  };
  for (const auto& c : cases) {
    input.begin_frame();
    feed(key_down(c.key, 0, c.modifiers));
    // Checks all the keys, not just the expected one, so a press that also sets a second key
    // fails. An empty optional equals no key, so an unmapped key must press nothing.
    for (std::size_t k = 0; k < kKeyCount; ++k) {
      const Key key = static_cast<Key>(k);
      EXPECT_EQ(input.key_pressed(key), c.key_pressed == key)
          << SDL_GetKeyName(c.key) << " pressing " << key_name(key);
    }
    // Several SDL keys share one game key, as the left arrow and "a" do, so each is let go before
    // the next is tried.
    feed(key_up(c.key, c.modifiers));
    if (c.key_pressed) {
      EXPECT_FALSE(input.key_held(*c.key_pressed)) << SDL_GetKeyName(c.key);
    }
  }
}

TEST_F(SdlInputFeed, HeldArrowsRepeatButEnterSpaceAndBackPressOnce) {
  struct Case {
    SDL_Keycode key;
    Key as;
    bool repeats;
  };
  const Case cases[] = {
      {SDLK_DOWN, Key::Down, true},         {SDLK_TAB, Key::Tab, true},
      {SDLK_PAGEDOWN, Key::PageDown, true}, {SDLK_RETURN, Key::Enter, false},
      {SDLK_SPACE, Key::Space, false},      {SDLK_ESCAPE, Key::Back, false},
  };
  for (const auto& c : cases) {
    feed(key_down(c.key));
    // Clears the first press, so that key_pressed below can only come from the repeat event.
    input.begin_frame();
    feed(key_down(c.key, 1));
    EXPECT_EQ(input.key_pressed(c.as), c.repeats) << SDL_GetKeyName(c.key);
    EXPECT_TRUE(input.key_held(c.as)) << SDL_GetKeyName(c.key);
    // Two downs but one up: a repeat must not count as a second press, or the key would stay held
    // here.
    feed(key_up(c.key));
    EXPECT_FALSE(input.key_held(c.as)) << SDL_GetKeyName(c.key) << ": one release for one press";
  }
}

TEST_F(SdlInputFeed, TabLetsGoWhicheverWayShiftWent) {
  feed(key_down(SDLK_TAB, 0, KMOD_LSHIFT));
  // The press was taken as ShiftTab, but this release arrives without the modifier and looks like
  // a plain Tab, so it has to let go of both.
  feed(key_up(SDLK_TAB));  // Shift went up first
  EXPECT_FALSE(input.key_held(Key::ShiftTab));
  EXPECT_FALSE(input.key_held(Key::Tab));
}

TEST_F(SdlInputFeed, APadsButtonsAndLeftStickDriveTheGame) {
  feed(pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(input.key_pressed(Key::Enter));
  feed(pad_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  feed(pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_TRUE(input.key_held(Key::Left));
  feed(pad_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_FALSE(input.key_held(Key::Left));
  feed(pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
  EXPECT_TRUE(input.back_pressed_this_frame());
  // A button the game leaves alone, and one SDL added after the d-pad.
  input.begin_frame();
  // Checked in a fresh frame, since A and B were pressed in the last one and would still show up
  // in the loop.
  feed(pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y));
  feed(pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_MISC1));
  for (std::size_t k = 0; k < kKeyCount; ++k) EXPECT_FALSE(input.key_pressed(static_cast<Key>(k)));

  // SDL's y grows downwards; the game's goes up.
  feed(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  // The axis range is lopsided, -32768 to 32767, yet both ends must come out as exactly 1 in size.
  feed(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
  EXPECT_EQ(input.stick(), Vec2(1, 1));
  feed(pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768));
  feed(pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  EXPECT_EQ(input.stick(), Vec2(1, 1)) << "the right stick and the triggers steer nothing";
  feed(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
  feed(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 16384));
  // Half way down is about half of the range, turned negative by the flip; the tolerance covers
  // dividing by either 32767 or 32768.
  EXPECT_NEAR(input.stick().y, -0.5f, 1e-3f);
  EXPECT_EQ(input.stick().x, 0.0f);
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
  // Deltas within a frame add up, and a flipped wheel counts with its sign reversed: 2.0 - 0.5 =
  // 1.5.
  EXPECT_FLOAT_EQ(input.wheel_delta(), 1.5f);
}

TEST_F(SdlInputFeed, OnlyInputEventsAreTaken) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The return value says whether the event was taken, which lets a caller handle the rest, such
  // as quitting, itself.
  EXPECT_FALSE(feed_sdl_event(quit, input));
  EXPECT_TRUE(feed_sdl_event(key_down(SDLK_a), input));
}

TEST(SdlInputWindow, MousePositionsScaleFromWindowUnitsToDrawablePixels) {
  // Set before the video subsystem starts, since that is when SDL picks its driver; this one needs
  // no display.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Input input;
  input.set_window_size(540, 960);  // a drawable of twice the window's units
  feed_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 120), input, window);
  // Window units scale by 540 / 270 = 2 before the flip: x is 100 * 2 = 200, and y is 960 - 120 *
  // 2 = 720.
  EXPECT_EQ(input.mouse_position(), Vec2(200, 720));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
