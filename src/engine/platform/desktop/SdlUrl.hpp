// Links opened on the desktop: SDL hands them to the system's browser (xdg-open on Linux).
//
// Platform: desktop Linux through SDL2. Limits: whether anything opens is the system's affair;
// SDL reports only that the handover failed. Depends on SDL2.
#pragma once

#include <string>

namespace shardsight::engine {

// The desktop's UrlOpener: false when SDL could not hand the link over.
bool open_url_with_sdl(const std::string& url);

}  // namespace shardsight::engine
