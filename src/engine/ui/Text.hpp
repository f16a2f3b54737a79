// A text label: UTF-8 text in a TrueType font, broken into lines and aligned in its rectangle.
//
// The text is rendered once into a texture of white glyphs, tinted by the label's colour when
// drawn, and rendered again only when the text, the font, its size, the wrapping width or the
// screen's resolution change. Glyphs are rendered at the screen's pixel size of the font, so they
// stay sharp on every screen.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextTarget.hpp"

#include <memory>
#include <string>
#include <utility>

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

  Text() { raycast_target = false; }

  // UTF-8; "\n" breaks the line.
  void set_text(std::string text) override { text_ = std::move(text); }
  const std::string& text() const override { return text_; }

  // The size of the rendered text in UI units (it may overflow the rectangle).
  Vec2 rendered_size() const;

  void draw(DrawList& list) const override;

 private:
  struct Rendered {
    std::string text;
    std::string font_path;
    int pixel_size = 0;
    int wrap_width = 0;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;

    bool operator==(const Rendered&) const = default;
  };

  // Renders the texture again when what it shows has changed; false when there is nothing to draw.
  bool update_texture() const;
  static float pixels_per_unit();

  std::string text_;
  mutable Rendered rendered_;
  mutable bool rendered_once_ = false;
  mutable std::shared_ptr<Font> font_;  // kept, so that a changing text does not reopen it
  mutable std::shared_ptr<Texture> texture_;
};

}  // namespace shardsight::engine
