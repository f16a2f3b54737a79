// Pictures and links handed to the desktop game from outside: a file read into an arrival, and
// --import, which keeps a level made of a picture before the game starts.
#pragma once

#include "engine/platform/Services.hpp"
#include "engine/platform/desktop/PictureInput.hpp"

#include <string>

namespace shardsight::app {

// The difficulty --import makes: the middle one, in the rounded square frame for a photo.
inline constexpr int kImportDifficulty = 1;

// The picture in the file, or one line saying why there is none.
engine::PictureArrival picture_from_file(const std::string& path,
                                         const engine::PictureLimits& limits = {});

// Makes a level of the picture, keeps it in the installed own-level storage and says in one line
// what it made and the level's link. A picture that cannot be used is handed to the game as a
// refused arrival (the game says why on stderr and on screen); nothing is kept then.
void import_picture(const std::string& path);

}  // namespace shardsight::app
