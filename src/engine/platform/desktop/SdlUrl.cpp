// Links opened on the desktop through SDL.
#include "engine/platform/desktop/SdlUrl.hpp"

#include <SDL.h>

namespace shardsight::engine {

bool open_url_with_sdl(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace shardsight::engine
