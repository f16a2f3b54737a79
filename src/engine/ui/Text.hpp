// A text label: UTF-8 text in a TrueType font, broken into lines and aligned in its rectangle.
//
// Text that does not fit its rectangle is wrapped between words and then, where it is still too
// large, drawn smaller, down to `min_font_size` ("best fit") but never below 12 dp: a translation
// three times as long stays inside its box. The text is rendered once into a texture of white
// glyphs, tinted by the label's colour when drawn, and rendered again only when the text, the font,
// its size, the rectangle or the screen's resolution change. Glyphs are rendered at the size they
// take on the screen, so they stay sharp on every screen and under scaled parents.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/TextTarget.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shardsight::engine {

class Font;
class Texture;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

class Text : public Graphic, public TextTarget {
 public:
  // A TrueType file, for example the interface font packaged with the content.
  std::string font_path;
  // The font's size in UI units.
  float font_size = 32.0f;
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
  // Breaks lines between words to keep them inside the rectangle's width.
  bool wrap = true;
  // The smallest size best fit may shrink to, in UI units; 0 means half of `font_size`. However
  // small, never below 12 dp on the screen.
  float min_font_size = 0.0f;
  // The largest size, in UI units, where a row of siblings shows at one size (TextSizeGroup);
  // 0 for none.
  float max_font_size = 0.0f;
  // Lines as even in length as their number allows, rather than each as full as it goes: no word
  // left alone on a paragraph's last line.
  bool balanced = false;
  // A heading: each paragraph on one line where three quarters of its size or more allows, else
  // wrapped as `balanced` wraps.
  bool heading = false;

  // The least size, in dp, of any text on the screen.
  static constexpr float least_dp = 12.0f;

  Text() { raycast_target = false; }

  // UTF-8; "\n" breaks the line.
  void set_text(std::string text) override { text_ = std::move(text); }
  const std::string& text() const override { return text_; }

  // The size of the rendered text in UI units; it overflows the rectangle only where even the
  // smallest size does not fit.
  Vec2 rendered_size() const;
  // Where the rendered text lies in the rectangle's own units; empty when nothing is drawn.
  Rect rendered_area() const;
  // The size best fit draws the text at, in UI units, and in screen pixels; 0 when nothing is
  // drawn.
  float drawn_font_size() const;
  int drawn_pixel_size() const;
  // The lines as drawn.
  const std::vector<std::string>& drawn_lines() const;
  // The size best fit would give the text if `max_font_size` did not hold it down, in UI units.
  float fitting_font_size() const;

  void draw(DrawList& list) const override;

 private:
  struct Rendered {
    std::string text;
    std::string font_path;
    int pixel_size = 0;
    int min_pixel_size = 0;
    int box_width = 0;
    int box_height = 0;
    bool wrap = true;
    bool balanced = false;
    bool heading = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;

    bool operator==(const Rendered&) const = default;
  };

  // Renders the texture again when what it shows has changed; false when there is nothing to draw.
  bool update_texture() const;
  // What rendering the text at `size` UI units asks for; nothing when there is nothing to draw.
  std::optional<Rendered> wanted_at(float size) const;
  // The lines at the largest pixel size that fits the box, into `font_` and the returned lines.
  std::vector<std::string> fit_lines(const Rendered& wanted) const;
  // Screen pixels per unit of this label's rectangle.
  float pixels_per_unit() const;

  std::string text_;
  mutable Rendered rendered_;
  mutable bool rendered_once_ = false;
  mutable int drawn_pixels_ = 0;
  mutable std::vector<std::string> drawn_lines_;
  // The fit without `max_font_size`, kept for as long as what it was made for stays.
  mutable std::optional<Rendered> natural_;
  mutable int natural_pixels_ = 0;
  mutable std::shared_ptr<Font> font_;  // kept, so that a changing text does not reopen it
  mutable std::shared_ptr<Texture> texture_;
};

}  // namespace shardsight::engine
