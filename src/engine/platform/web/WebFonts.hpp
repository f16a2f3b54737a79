// Fonts in the browser: the font files of the content, handed to the page's CSS font loading
// before the first label is drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shardsight::engine {

// Registers every font file (read from the packaged files) with the page as a web font of its
// own family, and calls `done` once all of them have loaded or failed, each failure said in one
// line. Font::get() then draws with the file's family; a font it was not given falls back to the
// browser's sans-serif face for drawing.
void load_web_fonts(const std::vector<std::string>& paths, std::function<void()> done);

}  // namespace shardsight::engine
