// A text label.
#include "engine/ui/Text.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/LineBreaker.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace shardsight::engine {
namespace {

// Turns a string into one white texture with the glyphs in its alpha, made at screen pixel size,
// and draws it as a tinted quad. Queries about the drawn text and drawing itself share one lazy
// update: the current settings become a request in pixels, and only a request that differs from
// the last is fitted and composed. Fitting leaves the font it settled on in `font_`, so callers
// read the size from there straight afterwards.
int offset_for(HorizontalAlignment alignment, int room) {
  switch (alignment) {
    case HorizontalAlignment::Left:
      return 0;
    case HorizontalAlignment::Center:
      return room / 2;
    case HorizontalAlignment::Right:
      return room;
  }
  return 0;
}

// Lines stacked top to bottom; glyphs stay white so that the vertex colour alone tints them.
Image compose(const Font& font, const std::vector<std::string>& lines,
              HorizontalAlignment alignment) {
  std::vector<Image> rendered;
  int width = 0;
  for (const std::string& line : lines) {
    rendered.push_back(font.render_line(line));
    width = std::max(width, rendered.back().width);
  }
  const int skip = font.line_skip();
  // The last line takes its full height instead of a skip: three lines with a skip of 20 and a
  // height of 24 need 64.
  const int height = skip * static_cast<int>(lines.size() - 1) + font.line_height();
  Image out(width, std::max(height, 0));
  for (std::size_t p = 0; p < out.pixels.size(); p += 4) {
    out.pixels[p] = out.pixels[p + 1] = out.pixels[p + 2] = 255;
  }
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const Image& line = rendered[i];
    const int left = offset_for(alignment, width - line.width);
    const int top = static_cast<int>(i) * skip;
    for (int y = 0; y < line.height && top + y < out.height; ++y) {
      for (int x = 0; x < line.width; ++x) {
        std::uint8_t& a =
            out.pixels[(static_cast<std::size_t>(top + y) * width + left + x) * 4 + 3];
        // Lines overlap when the skip is smaller than a line's image. Keeping the stronger alpha
        // stops the empty top of one line from erasing the descenders of the line above.
        a = std::max(a, line.pixels[(static_cast<std::size_t>(y) * line.width + x) * 4 + 3]);
      }
    }
  }
  return out;
}

}  // namespace

float Text::pixels_per_unit() const {
  const Camera* camera = Camera::main();
  // Without a usable camera the canvas's reference height is taken to fill the screen.
  if (!camera || camera->visible_height() <= 0.0f) {
    return static_cast<float>(screen().height) / Canvas::reference_height;
  }
  // The first column is one unit along x in world space, with all parent scales included. At 0.01
  // world units, a screen 1600 high and a camera seeing 10, a unit is 1.6 pixels.
  const float world_per_unit = glm::length(Vec3{transform().local_to_world()[0]});
  return world_per_unit * static_cast<float>(screen().height) / camera->visible_height();
}

std::vector<std::string> Text::fit_lines(const Rendered& wanted) const {
  auto open = [this](int pixel_size) {
    // Reopens only for another path or size. Whatever was opened last stays in `font_`, which is
    // how the chosen size reaches the callers.
    if (!font_ || font_->path() != font_path || font_->pixel_size() != pixel_size) {
      font_.reset();
      font_ = Font::get(font_path, pixel_size);
    }
    return font_;
  };
  auto broken_at = [&](int pixel_size, bool wrapping) {
    const Font& font = *open(pixel_size);
    // A width of 0 asks the breaker for no wrapping, so only the text's own paragraphs make lines.
    const float width = wrapping ? static_cast<float>(wanted.box_width) : 0;
    auto measure = [&font](std::string_view s) { return font.measure(s); };
    return wanted.balanced || wanted.heading ? LineBreaker::break_balanced(text_, width, measure)
                                             : LineBreaker::break_lines(text_, width, measure);
  };
  auto lines_at = [&](int pixel_size) { return broken_at(pixel_size, wanted.wrap); };
  auto fits = [&](int pixel_size, const std::vector<std::string>& lines) {
    const Font& font = *open(pixel_size);
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, font.measure(line));
    const int height = font.line_skip() * static_cast<int>(lines.size() - 1) + font.line_height();
    return width <= wanted.box_width && height <= wanted.box_height;
  };
  // The largest size from `low` to `high` at which the text fits, broken by `at`; fitting gets
  // no easier as the size grows.
  auto largest = [&](int low, int high, auto at) {
    while (low < high) {
      // Rounding up is what ends the loop: with 10 and 11 left, rounding down would try 10, keep
      // it as `low` and repeat forever. `low` itself is returned untested if nothing larger fits,
      // so the text may still overflow at the smallest size.
      const int middle = (low + high + 1) / 2;
      if (fits(middle, at(middle))) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  };
  // A heading keeps each of its paragraphs on one line where three quarters of its size or more
  // allows, before it wraps them.
  if (wanted.heading && wanted.wrap) {
    const int quarter_less =
        std::clamp(wanted.pixel_size * 3 / 4, wanted.min_pixel_size, wanted.pixel_size);
    auto unwrapped = [&](int pixel_size) { return broken_at(pixel_size, false); };
    if (fits(quarter_less, unwrapped(quarter_less))) {
      // Breaking once more at the chosen size also reopens its font, as the search may have ended
      // on a size that it rejected.
      return unwrapped(largest(quarter_less, wanted.pixel_size, unwrapped));
    }
  }
  std::vector<std::string> lines = lines_at(wanted.pixel_size);
  // With no smaller size allowed, the lines are returned even though they do not fit.
  if (fits(wanted.pixel_size, lines) || wanted.min_pixel_size >= wanted.pixel_size) return lines;
  return lines_at(largest(wanted.min_pixel_size, wanted.pixel_size - 1, lines_at));
}

std::optional<Text::Rendered> Text::wanted_at(float size) const {
  const RectTransform* rect = drawing_rect();
  if (!rect || text_.empty() || font_path.empty()) return std::nullopt;
  const float ppu = pixels_per_unit();
  const int pixel_size = std::max(1, static_cast<int>(std::lround(size * ppu)));
  const float smallest = min_font_size > 0.0f ? min_font_size : font_size * 0.5f;
  // A dp is one pixel at 160 dpi, so a floor of 10 dp is 20 pixels at 320 dpi.
  const int least = static_cast<int>(std::ceil(least_dp * screen().dpi / 160.0f));
  const int min_pixels = std::max(static_cast<int>(std::lround(smallest * ppu)), least);
  const Rect box = rect->rect();
  return Rendered{
      .text = text_,
      .font_path = font_path,
      .pixel_size = pixel_size,
      .min_pixel_size = std::clamp(min_pixels, 1, pixel_size),
      .box_width = static_cast<int>(std::lround(box.width * ppu)),
      .box_height = static_cast<int>(std::lround(box.height * ppu)),
      .wrap = wrap,
      .balanced = balanced,
      .heading = heading,
      .horizontal = horizontal,
  };
}

float Text::fitting_font_size() const {
  const std::optional<Rendered> natural = wanted_at(font_size);
  if (!natural) return 0.0f;
  if (!natural_ || !(*natural == *natural_)) {
    // Remembered before the attempt, so a font that fails to load is logged once for this request
    // and not on each call. The requested size then serves as the answer.
    natural_ = natural;
    natural_pixels_ = natural->pixel_size;
    try {
      // Called for the font it leaves behind; the lines are dropped. This can replace the font of
      // the drawn text, which is why `drawn_pixels_` is kept apart.
      fit_lines(*natural);
      natural_pixels_ = font_->pixel_size();
    } catch (const std::exception& e) {
      log_error(scene_object().name(), e.what());
    }
  }
  return static_cast<float>(natural_pixels_) / pixels_per_unit();
}

float Text::drawn_font_size() const {
  return update_texture() ? static_cast<float>(drawn_pixels_) / pixels_per_unit() : 0.0f;
}

int Text::drawn_pixel_size() const {
  return update_texture() ? drawn_pixels_ : 0;
}

const std::vector<std::string>& Text::drawn_lines() const {
  update_texture();
  return drawn_lines_;
}

bool Text::update_texture() const {
  // A maximum of 0 means no cap. `fitting_font_size` ignores the cap, so labels can be measured
  // first and then held to a common size.
  const float size = max_font_size > 0.0f ? std::min(font_size, max_font_size) : font_size;
  const std::optional<Rendered> asked = wanted_at(size);
  if (!asked) return false;
  const Rendered& wanted = *asked;
  if (!rendered_once_ || !(wanted == rendered_)) {
    // Stored before the fitting, so a failure is not retried until the request changes.
    rendered_ = wanted;
    rendered_once_ = true;
    drawn_pixels_ = 0;
    drawn_lines_.clear();
    Image image;
    try {
      drawn_lines_ = fit_lines(wanted);
      const std::vector<std::string>& lines = drawn_lines_;
      const Font& font = *font_;
      drawn_pixels_ = font.pixel_size();
      if (const std::string missing = font.missing_glyphs(text_); !missing.empty()) {
        log_warning(scene_object().name(),
                    "\"" + text_ + "\" has characters that " + font_path + " lacks: " + missing);
      }
      image = compose(font, lines, horizontal);
    } catch (const std::exception& e) {
      log_error(scene_object().name(), e.what());
    }
    // One texture for the label's lifetime: the renderer keeps its upload until the pixels change.
    if (texture_) {
      // After a failure the image is empty, which replaces the old text and makes this function
      // return false.
      texture_->replace(std::move(image));
    } else {
      texture_ = std::make_shared<Texture>(std::move(image), "text of " + scene_object().name());
    }
  }
  return !texture_->image().empty();
}

Vec2 Text::rendered_size() const {
  if (!update_texture()) return Vec2{0.0f};
  // The texture is in screen pixels, so dividing returns it to the label's own units.
  return Vec2{texture_->width(), texture_->height()} / pixels_per_unit();
}

Rect Text::rendered_area() const {
  const Vec2 size = rendered_size();
  const RectTransform* rect = rect_transform();
  if (!rect || size == Vec2{0.0f}) return {};
  const Rect area = rect->rect();
  float left = area.x;
  // Text 120 wide in a box from 0 to 200 starts at 40. Text wider than its box sticks out equally
  // on both sides.
  if (horizontal == HorizontalAlignment::Center) left = area.center().x - size.x * 0.5f;
  if (horizontal == HorizontalAlignment::Right) left = area.max().x - size.x;
  float bottom = area.y;
  if (vertical == VerticalAlignment::Top) bottom = area.max().y - size.y;
  if (vertical == VerticalAlignment::Middle) bottom = area.center().y - size.y * 0.5f;
  return {left, bottom, size.x, size.y};
}

void Text::draw(DrawList& list) const {
  const Color c = drawn_color();
  // The colour is tested first, so a fully transparent label does not compose a texture.
  if (c.a <= 0.0f || !update_texture()) return;
  const Rect area = rendered_area();
  const Mat4 to_world = transform().local_to_world();
  auto world = [&to_world](float x, float y) { return Vec3{to_world * Vec4{x, y, 0.0f, 1.0f}}; };
  const Vec2 lo = area.min();
  const Vec2 hi = area.max();
  const Vec3 corners[4] = {world(lo.x, lo.y), world(lo.x, hi.y), world(hi.x, hi.y),
                           world(hi.x, lo.y)};
  const DrawState state{.shading = Shading::Multiply, .texture = texture_.get()};
  list.add_quad(state, corners, {0.0f, 0.0f}, {1.0f, 1.0f}, c);
}

}  // namespace shardsight::engine
