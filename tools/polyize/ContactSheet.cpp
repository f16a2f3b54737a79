// Contact sheet layout and its captions (FreeType greyscale glyphs).
#include "polyize/ContactSheet.hpp"

#include "polyize/FlatRenderer.hpp"
#include "polyize/LevelFile.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace shardsight::tools {
namespace {

// Draws levels as a captioned grid. contact_sheet groups the paths by folder name, sizes the sheet
// from the fullest row, then reads, renders and copies in one level at a time. Captions holds a
// FreeType face at one pixel size and blends its glyphs into the finished pixels, so text must be
// drawn after the picture or paper beneath it. Two of them are made, for picture labels and row
// titles, and a font that cannot be opened throws before any level is read.
class Captions {
 public:
  Captions(const std::string& path, int pixels) {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(library_, path.c_str(), 0, &face_))
      throw std::runtime_error(path + ": cannot open the caption font");
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels));
  }
  ~Captions() {
    // The face goes first, because closing the library also destroys the faces opened from it.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // A copy would release the same two handles a second time.
  Captions(const Captions&) = delete;
  Captions& operator=(const Captions&) = delete;

  // ASCII text with its baseline at y.
  void draw(Image& image, const std::string& text, int x, int y, Rgba colour) {
    for (unsigned char c : text) {
      // FreeType returns nonzero on failure. Such a character is skipped and takes up no width.
      if (FT_Load_Char(face_, c, FT_LOAD_RENDER)) continue;
      const FT_GlyphSlot g = face_->glyph;
      for (unsigned row = 0; row < g->bitmap.rows; ++row) {
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          const int px = x + g->bitmap_left + static_cast<int>(col);
          // bitmap_top counts upwards from the baseline while image rows count down, so it is
          // subtracted: a baseline at 100 and a top of 9 put the first row at 91.
          const int py = y - g->bitmap_top + static_cast<int>(row);
          if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
          const float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
          Rgba& p = image.at(px, py);
          // The glyph's grey value is its coverage: 0 leaves the pixel's colour, 1 gives the full
          // text colour, and values between mix the two.
          p = {p.r + (colour.r - p.r) * a, p.g + (colour.g - p.g) * a, p.b + (colour.b - p.b) * a,
               1.0f};
        }
      }
      // The advance is in 64ths of a pixel, and the shift drops the fraction: 460 becomes 7.
      x += static_cast<int>(g->advance.x >> 6);
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace

Image contact_sheet(const std::vector<std::string>& level_paths, const SheetOptions& options) {
  std::vector<std::string> folders;
  std::map<std::string, std::vector<std::string>> rows;
  for (const std::string& path : level_paths) {
    const std::string folder = std::filesystem::path(path).parent_path().filename().string();
    // This must come before the next line, which creates the map entry. The vector keeps the
    // folders in the order first seen, which the sorted map would lose.
    if (!rows.count(folder)) folders.push_back(folder);
    rows[folder].push_back(path);
  }
  size_t columns = 1;
  for (const auto& [folder, paths] : rows) columns = std::max(columns, paths.size());
  const int cell = options.cell, caption = 18, header = 90;
  const int width = header + static_cast<int>(columns) * cell;
  // Two folders with three levels at most and cells of 160 make a sheet of 90 + 480 = 570 by 2 *
  // 178 = 356 pixels.
  const int height = static_cast<int>(folders.size()) * (cell + caption);
  const Rgba paper{0.13f, 0.14f, 0.18f, 1.0f};
  const Rgba ink{0.85f, 0.87f, 0.92f, 1.0f};
  // With no levels the height would be 0, so one row of paper is kept.
  Image sheet(width, std::max(height, 1));
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < width; ++x) sheet.at(x, y) = paper;
  Captions captions(options.font, 12);
  Captions titles(options.font, 15);
  for (size_t r = 0; r < folders.size(); ++r) {
    const int top = static_cast<int>(r) * (cell + caption);
    titles.draw(sheet, folders[r], 8, top + cell / 2, ink);
    const std::vector<std::string>& paths = rows[folders[r]];
    for (size_t c = 0; c < paths.size(); ++c) {
      const LevelMesh mesh = read_level(paths[c]);
      const Image picture = render_level(mesh, cell, paper, 2);
      const int left = header + static_cast<int>(c) * cell;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) sheet.at(left + x, top + y) = picture.at(x, y);
      const std::string label = std::filesystem::path(paths[c]).stem().string() + " " +
                                std::to_string(mesh.triangle_count());
      // The baseline sits 13 pixels into the 18-pixel strip, leaving room below for descending
      // letters.
      captions.draw(sheet, label, left + 4, top + cell + 13, ink);
    }
  }
  return sheet;
}

}  // namespace shardsight::tools
