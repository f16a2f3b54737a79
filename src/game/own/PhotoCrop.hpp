// The photo in the preview and the square over it that a level is made of: a drag moves the
// square, two fingers pinching or the mouse wheel resize it about its middle, and the photo
// around it is shaded. The made level shows over the square, and hides while the square moves.
// While it shows, the input follows two fingers. Sits on the room the photo fits into; the scene
// assembly fills the references.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "maker/Crop.hpp"
#include "maker/Image.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace shardsight::engine {
class RectTransform;
class SceneObject;
class UiImage;
}  // namespace shardsight::engine

namespace shardsight::game {

class PhotoCrop : public engine::Component {
 public:
  // The photo, fitted to its proportions inside this object's rectangle.
  engine::UiImage* photo = nullptr;
  // Shade the photo above, below, left and right of the square, and under the square while the
  // made level shows there, so that what the level leaves out (a frame's corners, the
  // background of a subject) reads as left out.
  std::array<engine::UiImage*, 5> shades{};
  // Lies over the square: where the made level shows.
  engine::SceneObject* square = nullptr;
  // The player has settled on a square: the drag ended, or the wheel has rested a moment.
  std::function<void(const maker::Square&)> chosen;

  // A new photo and its first square.
  void Show(const maker::Image& picture, const maker::Square& first);
  const maker::Square& Chosen() const { return square_; }
  // UI units a side of the square spans.
  float SquareUnits() const;

 protected:
  void on_update() override;
  // The square moves with the pointer alone; only a wheel's rest comes due by itself.
  float next_change() const override;
  void on_enable() override;
  void on_disable() override;

 private:
  // Where the square lies as the player moves it, and the shades around it.
  void LayOut(const maker::Square& shown);
  // A point of the screen in photo pixels; none off the photo's plane.
  std::optional<engine::Vec2> PhotoPixel(engine::Vec2 screen) const;
  void Settle(const maker::Square& settled);

  int width_ = 0, height_ = 0;  // of the photo, in pixels
  maker::Square square_;        // the one the level is made of
  maker::Square moving_;        // the one shown while it moves
  // The drag: where the pointer went down on the photo, in photo pixels.
  std::optional<engine::Vec2> grabbed_;
  // The pinch: the fingers' distance, in photo pixels, and the square when it began.
  std::optional<float> spread_;
  maker::Square pinched_;
  // Seconds since the wheel last turned, while a wheel change waits to be handed on.
  std::optional<float> wheelRest_;
};

}  // namespace shardsight::game
