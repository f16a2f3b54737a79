// The rating panel: one to five stars; four or five open the page where the game is rated (when
// the content names one), fewer say thank you.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

#include <array>
#include <memory>

namespace shardsight::engine {
class Button;
class SceneObject;
class Texture;
}  // namespace shardsight::engine

namespace shardsight::game {

class RateUs : public engine::Component {
 public:
  // 0: a chosen star, 1: a star not chosen.
  std::array<std::shared_ptr<const engine::Texture>, 2> imgStar;
  std::array<engine::Button*, 5> btnStar{};
  int activeStars = 0;
  engine::SceneObject* btnRate = nullptr;
  engine::SceneObject* btnClose = nullptr;
  engine::SceneObject* txtThank = nullptr;

  void Set1Star() { SetStars(1); }
  void Set2Star() { SetStars(2); }
  void Set3Star() { SetStars(3); }
  void Set4Star() { SetStars(4); }
  void Set5Star() { SetStars(5); }
  void Rate();
  engine::Routine ThenkYa();
  void Close();

 protected:
  void on_create() override { SetStars(0); }

 private:
  void SetStars(int cnt);
};

}  // namespace shardsight::game
