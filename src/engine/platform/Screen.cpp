// The size and density of the screen the game draws on.
#include "engine/platform/Screen.hpp"

namespace shardsight::engine {

Screen& screen() {
  static Screen current;
  return current;
}

}  // namespace shardsight::engine
