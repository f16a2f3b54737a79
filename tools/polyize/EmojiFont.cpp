// FreeType access to the emoji font's colour bitmaps.
#include "polyize/EmojiFont.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <stdexcept>

namespace shardsight::tools {

// Opens a colour font through FreeType and copies single glyphs out as pictures. Handles owns the
// library and the face behind a pointer, which keeps FreeType's types out of the header. The
// constructor selects the bitmap size that every later render relies on. render is const but still
// loads into the face's one glyph slot, so two threads must not share a font object.
// parse_code_point supplies the number render takes from its written form.
struct EmojiFont::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Handles() {
    // Either handle can still be null when the constructor threw halfway. handles_ is already
    // built by then, so this runs even though ~EmojiFont does not.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

EmojiFont::EmojiFont(const std::string& path) : handles_(std::make_unique<Handles>()), path_(path) {
  if (FT_Init_FreeType(&handles_->library)) throw std::runtime_error("FreeType does not start");
  if (FT_New_Face(handles_->library, path.c_str(), 0, &handles_->face))
    throw std::runtime_error(path + ": cannot open the emoji font");
  // The colour bitmaps come in one fixed size; scaled sizes do not exist in a CBDT font.
  if (handles_->face->num_fixed_sizes < 1 || FT_Select_Size(handles_->face, 0))
    throw std::runtime_error(path + ": the font has no bitmap size");
}

// Defined here because unique_ptr needs the complete Handles to delete it.
EmojiFont::~EmojiFont() = default;

Image EmojiFont::render(char32_t code_point) const {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  FT_Face face = handles_->face;
  const FT_UInt glyph = FT_Get_Char_Index(face, code_point);
  // FreeType gives index 0 for a character the font does not map.
  if (glyph == 0) throw std::runtime_error(path_ + ": no glyph for " + name);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR))
    throw std::runtime_error(path_ + ": cannot load the glyph of " + name);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // Asking for colour does not ensure it. Any other pixel mode has a different layout, and the
  // four-byte steps below would misread it.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
    throw std::runtime_error(path_ + ": the glyph of " + std::string(name) +
                             " has no colour bitmap");
  Image image(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
  for (int y = 0; y < image.height(); ++y) {
    // The pitch is the distance between rows in bytes, which need not be four times the width.
    const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
    for (int x = 0; x < image.width(); ++x) {
      const unsigned char* p = row + 4 * x;
      // Already premultiplied, in blue-green-red-alpha order.
      image.at(x, y) = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
    }
  }
  return image;
}

char32_t parse_code_point(const std::string& text) {
  std::string hex = text;
  // A bare "U+" is too short to be stripped, so it fails on its 'U' in the loop.
  if (hex.size() > 2 && (hex[0] == 'U' || hex[0] == 'u') && hex[1] == '+') hex = hex.substr(2);
  // Six hex digits reach 0xFFFFFF at most, so the value cannot overflow; the Unicode limit is
  // tested after the loop.
  if (hex.empty() || hex.size() > 6) throw std::runtime_error("not a code point: " + text);
  char32_t value = 0;
  for (char c : hex) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) throw std::runtime_error("not a code point: " + text);
    value = value * 16 + static_cast<char32_t>(digit);
  }
  if (value > 0x10FFFF) throw std::runtime_error("not a code point: " + text);
  return value;
}

}  // namespace shardsight::tools
