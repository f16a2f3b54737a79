// The game screen's play: the level object made of its pieces, turned by the drag, the tutorial
// hand, and the pieces kept facing the viewer.
#include "game/core/GameController.hpp"

#include "engine/math/Euler.hpp"
#include "engine/math/Rotation.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/core/Split.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace shardsight::game {

using engine::Vec3;

void GameController::SplitMesh(SceneObject& objMesh) {
  auto* filter = objMesh.get_component<engine::MeshFilter>();
  auto* source = objMesh.get_component<engine::MeshRenderer>();
  if (!filter || !filter->mesh() || !source) {
    throw std::runtime_error("level object '" + objMesh.name() + "' has no mesh to split");
  }
  Pieces split = SplitIntoPieces(*filter->mesh(), vertOrder, objMesh.name());
  // The flash of the solve reaches this level's material only, never one of the level before.
  polygonMaterial = nullptr;
  for (Piece& piece : split.pieces) {
    const std::shared_ptr<engine::Material>& material = source->materials().at(piece.submesh);
    SceneObject& triangle =
        scene().create_object("Triangle " + std::to_string(piece.indexInSubmesh), &objMesh);
    triangle.transform().set_local_position(piece.centre);
    triangle.transform().set_local_scale({1, 1, 1});
    triangle.transform().set_local_rotation(engine::identity_rotation);
    triangle.add_component<engine::MeshRenderer>(
        std::vector<std::shared_ptr<engine::Material>>{material});
    triangle.add_component<engine::MeshFilter>(std::move(piece.mesh));
    if (piece.indexInSubmesh == 0) polygonMaterial = material;
  }
  // Nothing to turn, to solve or to flash: the loader refuses such files, so this is a level
  // object made some other way.
  if (!polygonMaterial) {
    throw std::runtime_error("level object '" + objMesh.name() + "' has no triangles");
  }
  source->set_enabled(false);

  const Vec3 scale = objMesh.transform().local_scale();
  const std::optional<PictureFit> fit =
      FitPicture(split, {scale.x, scale.y}, imageBounds->rect().size(),
                 imageBounds->transform().position().y, {cameraWidth, cameraHeight});
  if (!fit) {
    throw std::runtime_error("level object '" + objMesh.name() +
                             "' has no width or height to fit on the screen");
  }
  objMesh.transform().set_local_scale(scale * fit->factor);
  // Centred across on the area's pivot too, where a landscape screen puts the area off the middle.
  const float z = objMesh.transform().position().z;
  const float across = imageBounds->transform().position().x;
  objMesh.transform().set_position({fit->position.x + across, fit->position.y, z});
}

void GameController::TurnInWorld(float x, float y) {
  engine::Transform& t = polyImage->transform();
  t.set_rotation(engine::turn_in_world(t.rotation(), {x, y, 0.0f}));
}

void GameController::UpdateGameInput() {
  if (solved || intro || panels.IsShown(Panel::Settings)) return;
  const engine::Input& in = engine::input();
  engine::Vec2 pointer = Drag::kNoPointer;
  if (in.mouse_button_held()) {
    pointer = in.mouse_position();
  } else if (in.touch_count() > 0) {
    pointer = in.touch(0).position;
  }
  const engine::Vec2 steering = in.steering();
  // A finger on the screen wins over the keys: it holds the shards where it drags them.
  const DragTurn turn =
      pointer == Drag::kNoPointer && steering != engine::Vec2{0.0f}
          ? drag.Steer(steering, time().delta(), DragLimitFor(*currentLevel))
          : drag.Update(pointer, time().delta(), DragWidth(), DragLimitFor(*currentLevel));
  for (int step = 0; step < turn.steps; ++step) TurnInWorld(turn.aboutX, turn.aboutY);
}

void GameController::UpdateTutorial() {
  if (!IsTutorialLevel(*currentLevel)) return;
  timeCounter += time().delta();
  const auto corners = tutorial.tutorialBounds->world_corners();
  const float left = corners[0].x, bottom = corners[0].y;
  const float right = corners[2].x, top = corners[2].y;
  engine::Transform& hand = tutorial.tutorialHand->transform();
  const float z = hand.position().z;
  Vec3 from, to;
  switch (currentLevel->idInGroup()) {
    case 0:
      from = {left, 0, z}, to = {right, 0, z};
      break;
    case 1:
      from = {0, top, z}, to = {0, bottom, z};
      break;
    default:
      from = {left, top, z}, to = {right, bottom, z};
      break;
  }
  hand.set_position(from + (to - from) * std::clamp(timeCounter, 0.0f, 1.0f));
  if (timeCounter > 1.5f) {
    timeCounter = 0.0f;
    hand.set_position(from);
    tutorial.tutorialTrail->clear();
  }
}

void GameController::UpdateFacing() {
  // Every piece looks from its position towards that position plus (0, 0, -1) with world up: one
  // world rotation for all of them, hence one local rotation for the pieces of one parent.
  static const engine::Quat facing = engine::look_rotation({0, 0, -1}, {0, 1, 0});
  const engine::Transform* parent = nullptr;
  engine::Quat local = facing;
  for (std::size_t i = 0; i < polyTriangles.size(); ++i) {
    engine::Transform& t = polyTriangles[i]->transform();
    if (i == 0 || t.parent() != parent) {
      parent = t.parent();
      // What set_rotation(facing) computes, once.
      local = parent ? parent->inverse_rotation() * facing : facing;
    }
    t.set_local_rotation(local);
  }
}

}  // namespace shardsight::game
