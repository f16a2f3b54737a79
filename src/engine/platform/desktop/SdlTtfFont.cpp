// A TrueType font at one pixel size, through SDL2_ttf.
#include "engine/ui/Font.hpp"
#include "engine/ui/Utf8.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace shardsight::engine {

// Opens fonts through SDL2_ttf, measures text and renders it to images. Font::get() hands out one
// shared Font per path and pixel size, and each Font owns a Face, whose destructor closes the SDL
// font. The map of open fonts is shared by the whole process and nothing here locks it.
struct Font::Face {
  explicit Face(TTF_Font* opened) : font(opened) {}
  ~Face() { TTF_CloseFont(font); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  TTF_Font* font;
};

namespace {

using FontKey = std::pair<std::string, int>;

std::map<FontKey, std::weak_ptr<Font>>& open_fonts() {
  static std::map<FontKey, std::weak_ptr<Font>> fonts;
  return fonts;
}

}  // namespace

std::shared_ptr<Font> Font::get(const std::string& path, int pixel_size) {
  const FontKey key{path, pixel_size};
  // The map holds weak pointers, so a font closes when its last user lets go. A new key gets an
  // empty entry here, which fails to lock just as an expired one does, and the opened font then
  // fills it.
  if (auto open = open_fonts()[key].lock()) return open;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    throw std::runtime_error(std::string{"cannot start SDL2_ttf: "} + TTF_GetError());
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixel_size);
  if (!font) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
  auto opened = std::make_shared<Font>(Opened{}, std::make_unique<Face>(font), path, pixel_size);
  open_fonts()[key] = opened;
  return opened;
}

Font::Font(Opened, std::unique_ptr<Face> face, std::string path, int pixel_size)
    : face_(std::move(face)), path_(std::move(path)), pixel_size_(pixel_size) {}

Font::~Font() = default;

int Font::line_skip() const {
  return TTF_FontLineSkip(face_->font);
}

int Font::line_height() const {
  return TTF_FontHeight(face_->font);
}

int Font::measure(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  // A string_view need not end in a null byte, which SDL2_ttf needs, hence the copy. Text that
  // cannot be measured counts as width 0.
  if (TTF_SizeUTF8(face_->font, std::string{utf8}.c_str(), &w, &h) != 0) return 0;
  return w;
}

Image Font::render_line(std::string_view utf8) const {
  if (utf8.empty()) return {};
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(face_->font, std::string{utf8}.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered)
    throw std::runtime_error("cannot render text with " + path_ + ": " + TTF_GetError());
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned{rendered, SDL_FreeSurface};
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba{
      SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
  if (!rgba)
    throw std::runtime_error(std::string{"cannot convert rendered text: "} + SDL_GetError());
  Image image(rgba->w, rgba->h);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad each row, so the source advances by pitch and the image by width times 4. At
    // width 5 and pitch 32, row 2 is read from byte 64 and written at byte 40.
    std::copy_n(source + static_cast<std::size_t>(y) * rgba->pitch, row,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return image;
}

std::string Font::missing_glyphs(std::string_view utf8) const {
  std::string missing;
  for (std::size_t i = 0; i < utf8.size();) {
    // The loop header has no increment: next_code_point() moves i past the character it reads.
    const char32_t cp = next_code_point(utf8, i);
    if (cp == '\n' || cp == '\r' || TTF_GlyphIsProvided32(face_->font, cp)) continue;
    char name[16];
    // At least four hex digits: 0xE9 gives U+00E9 and 0x1F600 gives U+1F600. A character missing
    // twice is listed twice.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    if (!missing.empty()) missing += ' ';
    missing += name;
  }
  return missing;
}

}  // namespace shardsight::engine
