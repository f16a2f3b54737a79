// Text in the browser: glyphs drawn by a canvas 2D context, metrics and glyph coverage read from
// the font file by stb_truetype.
//
// Platform: the web build (emscripten). Limits: line metrics follow the font's horizontal header
// as SDL2_ttf does, yet the browser shapes and rasterises the glyphs, so widths may differ from the
// desktop's by a pixel; characters the font lacks are drawn by the browser's fallback font (and
// still reported as missing). Depends on emscripten's EM_JS, the DOM canvas and the CSS Font
// Loading API, and stb_truetype.
#include "engine/platform/web/WebFonts.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Utf8.hpp"

#include <emscripten.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>

namespace shardsight::engine {

struct Font::Face {
  std::vector<unsigned char> bytes;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  int ascent = 0;  // pixels above the baseline
  int height = 0;
  int line_skip = 0;
};

namespace {

using FontKey = std::pair<std::string, int>;

std::map<FontKey, std::weak_ptr<Font>>& open_fonts() {
  static std::map<FontKey, std::weak_ptr<Font>> fonts;
  return fonts;
}

std::function<void()>& fonts_loaded() {
  static std::function<void()> done;
  return done;
}

// clang-format off
EM_JS(void, web_register_fonts, (const char* paths_json), {
  const paths = JSON.parse(UTF8ToString(paths_json));
  Module.shardsightFonts = Module.shardsightFonts || {};
  const loads = paths.map((path, index) => {
    const family = "shardsight-font-" + index;
    Module.shardsightFonts[path] = family;
    try {
      const face = new FontFace(family, FS.readFile(path));
      document.fonts.add(face);
      return face.load().catch((e) => console.warn("shardsight: warning: " + path + ": " + e));
    } catch (e) {
      console.warn("shardsight: warning: " + path + ": cannot be used as a web font: " + e);
      return Promise.resolve();
    }
  });
  Promise.all(loads).then(() => _shardsight_fonts_loaded());
});
// clang-format on

// Width in pixels of one line in the family of the font file at `size` pixels.
// clang-format off
EM_JS(double, web_measure_text, (const char* path, int size, const char* utf8), {
  const family = (Module.shardsightFonts || {})[UTF8ToString(path)] || "sans-serif";
  Module.shardsightTextCanvas = Module.shardsightTextCanvas || document.createElement("canvas");
  const context = Module.shardsightTextCanvas.getContext("2d", {willReadFrequently : true});
  context.font = size + "px \"" + family + "\", sans-serif";
  return context.measureText(UTF8ToString(utf8)).width;
});
// clang-format on

// clang-format off
EM_JS(void, web_render_text,
      (const char* path, int size, const char* utf8, int width, int height, int baseline,
       std::uint8_t* pixels),
      {
        const family = (Module.shardsightFonts || {})[UTF8ToString(path)] || "sans-serif";
        const canvas = Module.shardsightTextCanvas;
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext("2d", {willReadFrequently : true});
        context.clearRect(0, 0, width, height);
        context.font = size + "px \"" + family + "\", sans-serif";
        context.textBaseline = "alphabetic";
        context.fillStyle = "#ffffff";
        context.fillText(UTF8ToString(utf8), 0, baseline);
        HEAPU8.set(context.getImageData(0, 0, width, height).data, pixels);
      });
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void shardsight_fonts_loaded() {
  if (auto done = std::move(fonts_loaded())) done();
}

void load_web_fonts(const std::vector<std::string>& paths, std::function<void()> done) {
  std::string json = "[";
  for (const std::string& path : paths) {
    if (json.size() > 1) json += ',';
    json += '"';
    for (char c : path) {
      if (c == '"' || c == '\\') json += '\\';
      json += c;
    }
    json += '"';
  }
  json += ']';
  fonts_loaded() = std::move(done);
  web_register_fonts(json.c_str());
}

std::shared_ptr<Font> Font::get(const std::string& path, int pixel_size) {
  const FontKey key{path, pixel_size};
  if (auto open = open_fonts()[key].lock()) return open;
  auto face = std::make_unique<Face>();
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open font " + path + ": no such file");
  face->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    throw std::runtime_error("cannot open font " + path + ": not a TrueType or OpenType font");
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixel_size));
  face->ascent = static_cast<int>(std::ceil(ascent * scale));
  face->height = static_cast<int>(std::ceil((ascent - descent) * scale));
  face->line_skip = static_cast<int>(std::ceil((ascent - descent + gap) * scale));
  auto opened = std::make_shared<Font>(Opened{}, std::move(face), path, pixel_size);
  open_fonts()[key] = opened;
  return opened;
}

Font::Font(Opened, std::unique_ptr<Face> face, std::string path, int pixel_size)
    : face_(std::move(face)), path_(std::move(path)), pixel_size_(pixel_size) {}

Font::~Font() = default;

int Font::line_skip() const {
  return face_->line_skip;
}

int Font::line_height() const {
  return face_->height;
}

int Font::measure(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  return static_cast<int>(
      std::ceil(web_measure_text(path_.c_str(), pixel_size_, std::string{utf8}.c_str())));
}

Image Font::render_line(std::string_view utf8) const {
  if (utf8.empty()) return {};
  const std::string text{utf8};
  const int width = std::max(1, measure(text));
  Image image(width, face_->height);
  web_render_text(path_.c_str(), pixel_size_, text.c_str(), width, face_->height, face_->ascent,
                  image.pixels.data());
  return image;
}

std::string Font::missing_glyphs(std::string_view utf8) const {
  std::string missing;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = next_code_point(utf8, i);
    if (cp == '\n' || cp == '\r' || stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) != 0) {
      continue;
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    if (!missing.empty()) missing += ' ';
    missing += name;
  }
  return missing;
}

}  // namespace shardsight::engine
