// The player's picture in the browser: the page's file chooser, the browser's own decoder.
//
// Platform: the browser, through emscripten's EM_JS. A hidden <input type=file accept="image/*">
// (on phones the gallery or the camera) opens inside the tap that asked for it; a browser that no
// longer counts the tap as the player's (its activation gone) opens it on the player's next tap
// on the canvas instead. The browser decodes the file (whatever kinds it reads: on phones HEIC or
// WebP too), turns it upright by its EXIF orientation and scales it so that its larger side is at
// most kMaxPictureSide before any of it reaches the game's memory; the picture arrives through
// services().deliver_picture between frames. Limits: one chooser at a time; a file the browser
// cannot decode arrives as an error.
#pragma once

namespace shardsight::engine {

// The largest side of a picture handed to the game, in pixels.
inline constexpr int kMaxPictureSide = 1024;

// The web's PicturePicker: opens the chooser; the answer comes later as an arrival.
void ask_for_picture_in_browser();

}  // namespace shardsight::engine
