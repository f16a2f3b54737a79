// The game controllers plugged in, opened as they come and closed as they go.
//
// Platform: SDL2's game controller API, which knows the pads of Xbox, PlayStation, Switch and the
// Steam Deck and maps each to the same buttons. Limits: every pad plugged in drives the game at
// once. A pad that goes away lets go of everything it held. Depends on SDL2 only.
#pragma once

#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace shardsight::engine {

class Input;

class SdlGamepads {
 public:
  // Starts SDL's controller subsystem; the pads already plugged in arrive as events.
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Takes a pad's arrival or departure; false for any other event.
  bool handle(const SDL_Event& event, Input& input);

  int open_count() const { return static_cast<int>(open_.size()); }

 private:
  bool started_ = false;
  std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace shardsight::engine
