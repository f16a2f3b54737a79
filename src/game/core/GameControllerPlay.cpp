// The game screen's play: splitting a level into pieces, turning it by drag, the tutorial hand,
// keeping pieces facing the viewer and the solve check.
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
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/core/SolveRules.hpp"
#include "game/look/CommonScript.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace shardsight::game {

using engine::Vec3;

void GameController::SplitMesh(SceneObject& objMesh) {
  auto* filter = objMesh.get_component<engine::MeshFilter>();
  auto* source = objMesh.get_component<engine::MeshRenderer>();
  if (!filter || !filter->mesh() || !source) {
    throw std::runtime_error("level object '" + objMesh.name() + "' has no mesh to split");
  }
  const engine::Mesh& mesh = *filter->mesh();
  if (mesh.normals.size() < mesh.positions.size() || mesh.colors.size() < mesh.positions.size()) {
    throw std::runtime_error("level object '" + objMesh.name() +
                             "' lacks normals or colours for its vertices");
  }
  // The flash of the solve reaches this level's material only, never one of the level before.
  polygonMaterial = nullptr;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const auto& list = mesh.submeshes[s];
    const std::shared_ptr<engine::Material>& material = source->materials().at(s);
    for (std::size_t k = 0; k + 2 < list.size(); k += 3) {
      auto piece = std::make_shared<engine::Mesh>();
      piece->positions.reserve(3);
      piece->normals.reserve(3);
      piece->colors.reserve(3);
      Vec3 sum{0.0f};
      for (std::size_t j = 0; j < 3; ++j) {
        const std::uint32_t idx = list[k + j];
        const Vec3 p = mesh.positions.at(idx);
        piece->positions.push_back(p);
        piece->normals.push_back(mesh.normals[idx]);
        piece->colors.push_back(mesh.colors[idx]);
        sum += p;
        maxX = std::max(maxX, p.x);
        minX = std::min(minX, p.x);
        maxY = std::max(maxY, p.y);
        minY = std::min(minY, p.y);
      }
      const Vec3 c = sum / 3.0f;
      for (Vec3& p : piece->positions) p -= c;
      piece->submeshes.emplace_back(std::initializer_list<std::uint32_t>{
          static_cast<std::uint32_t>(vertOrder[0]), static_cast<std::uint32_t>(vertOrder[1]),
          static_cast<std::uint32_t>(vertOrder[2])});

      SceneObject& triangle = scene().create_object("Triangle " + std::to_string(k / 3), &objMesh);
      triangle.transform().set_local_position(c);
      triangle.transform().set_local_scale({1, 1, 1});
      triangle.transform().set_local_rotation(engine::identity_rotation);
      triangle.add_component<engine::MeshRenderer>(
          std::vector<std::shared_ptr<engine::Material>>{material});
      triangle.add_component<engine::MeshFilter>(std::move(piece));
      if (k == 0) polygonMaterial = material;
    }
  }
  // Nothing to turn, to solve or to flash: the loader refuses such files, so this is a level
  // object made some other way.
  if (!polygonMaterial) {
    throw std::runtime_error("level object '" + objMesh.name() + "' has no triangles");
  }
  source->set_enabled(false);

  const Vec3 scale = objMesh.transform().local_scale();
  const float sx = scale.x, sy = scale.y;
  const float W = std::abs(minX * sx - maxX * sx);
  const float H = std::abs(minY * sy - maxY * sy);
  const engine::Vec2 r = imageBounds->rect().size();
  float f;
  if (W / H <= r.x / r.y) {
    f = ((r.y / (800.0f / cameraHeight)) / cameraHeight) * (cameraHeight / H);
  } else {
    f = ((r.x / (800.0f / cameraHeight)) / cameraWidth) * (cameraWidth / W);
  }
  if (!std::isfinite(f) || f <= 0.0f) {
    throw std::runtime_error("level object '" + objMesh.name() +
                             "' has no width or height to fit on the screen");
  }
  objMesh.transform().set_local_scale(scale * f);
  const float b = imageBounds->transform().position().y;
  const float z = objMesh.transform().position().z;
  objMesh.transform().set_position(
      {W * 0.5f * f + minX * sx * f, b - (H * 0.5f * f + minY * sy * f), z});
}

void GameController::TurnInWorld(float x, float y) {
  engine::Transform& t = polyImage->transform();
  t.set_rotation(engine::turn_in_world(t.rotation(), {x, y, 0.0f}));
}

void GameController::UpdateGameInput() {
  if (solved || intro || objSettings->active_in_hierarchy()) return;
  const engine::Input& in = engine::input();
  if (in.mouse_button_held()) {
    touchPos = in.mouse_position();
  } else if (in.touch_count() > 0) {
    touchPos = in.touch(0).position;
  } else {
    touchPos = {-1.0f, -1.0f};
  }
  const engine::Vec2 none{-1.0f, -1.0f};
  const float dt = time().delta();
  if (touchPos != none && lastTouchPos != none) {
    const float perPixel = gameSensitivity / static_cast<float>(engine::screen().width);
    touchDeltaX = (lastTouchPos.x - touchPos.x) * perPixel;
    touchDeltaY = (touchPos.y - lastTouchPos.y) * perPixel;
    ApplyTutorialInput();
    if (std::abs(touchDeltaX) > 1.0f || std::abs(touchDeltaY) > 1.0f) {
      const float larger = std::abs(touchDeltaX) >= std::abs(touchDeltaY) ? std::abs(touchDeltaX)
                                                                          : std::abs(touchDeltaY);
      const int n = static_cast<int>(larger);
      for (int step = 0; step < n; ++step) TurnInWorld(touchDeltaY / n, touchDeltaX / n);
    } else {
      TurnInWorld(touchDeltaY, touchDeltaX);
    }
    levelAccX = (levelAccX + touchDeltaX) * 0.5f;
    levelAccY = (levelAccY + touchDeltaY) * 0.5f;
  } else if (touchPos != none) {
    levelAccX = 0.0f;
    levelAccY = 0.0f;
  } else {
    levelAccY = levelAccY - levelAccY * 0.9f * (dt * 3.0f);
    levelAccX = levelAccX - levelAccX * 0.9f * (dt * 3.0f);
    TurnInWorld(levelAccY * dt * 10.0f, levelAccX * dt * 10.0f);
  }
  lastTouchPos = touchPos;
}

void GameController::ApplyTutorialInput() {
  if (!IsTutorialLevel(*currentLevel)) return;
  switch (currentLevel->idInGroup()) {
    case 0:
      touchDeltaY = 0.0f;
      if (touchDeltaX > 0.0f) touchDeltaX = 0.0f;
      break;
    case 1:
      touchDeltaX = 0.0f;
      if (touchDeltaY > 0.0f) touchDeltaY = 0.0f;
      break;
    case 2:
      if (touchDeltaX < 0.0f && touchDeltaY < 0.0f) {
        touchDeltaX = touchDeltaY = (touchDeltaX + touchDeltaY) * 0.5f;
      } else {
        touchDeltaX = touchDeltaY = 0.0f;
      }
      break;
    default:
      break;
  }
}

void GameController::UpdateTutorial() {
  if (!IsTutorialLevel(*currentLevel)) return;
  timeCounter += time().delta();
  const auto corners = tutorialBounds->world_corners();
  const float left = corners[0].x, bottom = corners[0].y;
  const float right = corners[2].x, top = corners[2].y;
  engine::Transform& hand = tutorialHand->transform();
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
    tutorialTrail->clear();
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

void GameController::CheckSolve() {
  if (solved || intro || animateHelp || objSettings->active_in_hierarchy()) return;
  solveDelay = IsTutorialLevel(*currentLevel) ? 0.0f : 0.3f;
  const float dt = time().delta();
  levelDuration += dt;
  levelDurationText->set_text(FormatLevelDuration(levelDuration));
  // The row shows what a solve now would earn, one star less per frame at most.
  const int earned = StarsForDuration(levelDuration);
  if (earned < 3 && objStar[2]->active_in_hierarchy()) {
    objStar[2]->set_active(false);
  } else if (earned < 2 && objStar[1]->active_in_hierarchy()) {
    objStar[1]->set_active(false);
  }
  const Vec3 e = engine::rotation_to_euler(polyImage->transform().rotation());
  if (IsNearSolution(defaultRotation, e)) {
    solvedTime += dt;
    if (solvedTime >= solveDelay) {
      CommonScript::i().playSound(sndSolve, 1.0f);
      objEffect->set_active(true);
      tutorialHand->scene_object().set_active(false);
      btnBack->set_active(false);
      solved = true;
      solve_ = start_routine(AnimateSolve());
    }
  } else {
    solvedTime = 0.0f;
  }
}

}  // namespace shardsight::game
