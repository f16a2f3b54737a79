// The game controllers plugged in.
#include "engine/platform/desktop/SdlGamepads.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Input.hpp"

#include <SDL.h>

#include <string>

namespace shardsight::engine {

SdlGamepads::SdlGamepads() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) {
    log_warning("gamepad", std::string{"no gamepads: "} + SDL_GetError());
  }
}

SdlGamepads::~SdlGamepads() {
  for (const auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::handle(const SDL_Event& event, Input& input) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (!pad) {
      log_warning("gamepad", std::string{"cannot open a gamepad: "} + SDL_GetError());
      return true;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Already open: SDL reports the pads present at start-up once more.
    if (!open_.emplace(id, pad).second) {
      SDL_GameControllerClose(pad);
      return true;
    }
    const char* name = SDL_GameControllerName(pad);
    log_info("gamepad", std::string{name ? name : "a gamepad"} + " plugged in");
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    const auto found = open_.find(event.cdevice.which);
    if (found == open_.end()) return true;
    SDL_GameControllerClose(found->second);
    open_.erase(found);
    // What it held would stay held for good: the cloud would keep turning.
    input.release_keys();
    log_info("gamepad", "a gamepad went away");
    return true;
  }
  return false;
}

}  // namespace shardsight::engine
