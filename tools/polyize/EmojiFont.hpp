// Colour emoji bitmaps from a CBDT font (Noto Color Emoji), as level sources.
#pragma once

#include "maker/Image.hpp"

#include <memory>
#include <string>

namespace shardsight::tools {

using namespace maker;  // the tool is built on the level maker

class EmojiFont {
 public:
  static constexpr const char* default_path = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

  explicit EmojiFont(const std::string& path = default_path);
  ~EmojiFont();
  EmojiFont(const EmojiFont&) = delete;
  EmojiFont& operator=(const EmojiFont&) = delete;

  // The glyph of one code point at the font's only bitmap size; throws when the font has none.
  Image render(char32_t code_point) const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::string path_;
};

// "U+1F431", "u+1f431" or "1F431" → 0x1F431; throws on anything else.
char32_t parse_code_point(const std::string& text);

}  // namespace shardsight::tools
