// Gamepads plugged in and pulled out while the game runs, through SDL's virtual controller.
#include "engine/platform/desktop/SdlGamepads.hpp"

#include "engine/platform/Input.hpp"
#include "engine/platform/desktop/SdlInput.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

using namespace shardsight::engine;

namespace {

class Gamepads : public ::testing::Test {
 protected:
  void SetUp() override {
    // Events alone are enough here; SDL's event subsystem is what the pads need to be up before
    // they are constructed.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    pads.emplace();
  }
  void TearDown() override {
    // Destroyed before SDL_Quit, so that pads still open are let go while SDL is running.
    pads.reset();
    SDL_Quit();
  }

  // What the runner does with the events of one frame.
  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // Events that the pads take for themselves do not reach the general feed, so none is handled
      // twice.
      if (!pads->handle(event, input)) feed_sdl_event(event, input);
    }
  }

  // Optional, so that construction can wait for SDL_Init and destruction can come before SDL_Quit.
  std::optional<SdlGamepads> pads;
  Input input;
};

}  // namespace

TEST_F(Gamepads, APadPluggedInDrivesTheGameAndLetsGoOfEverythingWhenPulledOut) {
  EXPECT_EQ(pads->open_count(), 0);
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  pump();
  ASSERT_EQ(pads->open_count(), 1) << "opened as it came";
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  // Values set on a virtual joystick take effect only at the next update, which also queues the
  // events that pump reads.
  SDL_JoystickUpdate();
  pump();
  EXPECT_TRUE(input.key_held(Key::Right));
  EXPECT_EQ(input.stick(), Vec2(0, 1));

  // No release is sent for the button or the stick, so letting go has to follow from the removal
  // itself.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  pump();
  EXPECT_EQ(pads->open_count(), 0) << "closed as it went";
  EXPECT_FALSE(input.key_held(Key::Right)) << "nothing it held stays held";
  EXPECT_EQ(input.steering(), Vec2(0, 0));
}
