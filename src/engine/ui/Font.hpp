// A TrueType font at one pixel size, opened once per file and size and shared; SDL2_ttf renders it
// on the desktop (Font.cpp), the browser's canvas in the web build.
#pragma once

#include "engine/render/Image.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace shardsight::engine {

class Font {
 public:
  // The font file at `path` with glyphs `pixel_size` pixels high. Throws, naming the file and
  // SDL2_ttf's reason, when it cannot be opened.
  static std::shared_ptr<Font> get(const std::string& path, int pixel_size);

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  const std::string& path() const { return path_; }
  int pixel_size() const { return pixel_size_; }
  // Pixels from one baseline to the next, and the height of one rendered line.
  int line_skip() const;
  int line_height() const;

  // Width in pixels of one line of UTF-8 text.
  int measure(std::string_view utf8) const;
  // One line as white glyphs on transparent pixels, to be tinted when drawn; empty for "".
  Image render_line(std::string_view utf8) const;

  // The characters of `utf8` the font has no glyph for, as "U+2032 U+2033"; empty if none.
  std::string missing_glyphs(std::string_view utf8) const;

 private:
  // Only get() opens fonts, yet make_shared must reach the constructor.
  struct Opened {};

 public:
  // The platform's open font.
  struct Face;
  Font(Opened, std::unique_ptr<Face> face, std::string path, int pixel_size);

 private:
  std::unique_ptr<Face> face_;
  std::string path_;
  int pixel_size_;
};

}  // namespace shardsight::engine
