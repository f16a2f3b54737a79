// The game screen's routines: the intro, the solve sequence, the hint turn and the transitions.
#include "game/core/GameController.hpp"

#include "engine/Log.hpp"
#include "engine/math/Euler.hpp"
#include "engine/math/Random.hpp"
#include "engine/math/Rotation.hpp"
#include "engine/math/Scalar.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/core/IntroPlan.hpp"
#include "game/core/SolveRules.hpp"
#include "game/look/CommonScript.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/progress/PlayerManager.hpp"

#include <algorithm>
#include <exception>

namespace shardsight::game {

using engine::next_frame;
using engine::Quat;
using engine::start;
using engine::Vec3;
using engine::wait_seconds;

engine::Routine GameController::AnimateIntro() {
  intro = true;
  float time = 0.0f;
  const LevelData& level = *currentLevel;
  Quat targetAnimAngle = DrawIntroTarget(level);
  const bool spins = IsTutorialLevel(level) && level.idInGroup() == 2;
  if (spins) {
    polyImage->transform().set_rotation(engine::euler_to_rotation({180, 0, 180}));
    targetAnimAngle = polyImage->transform().rotation();
  }
  const Vec3 e = engine::rotation_to_euler(polyImage->transform().rotation());
  engine::Random& draw = engine::random();
  const int d1 = draw.range(100, 260);
  const int d2 = draw.range(100, 260);
  const int d3 = draw.range(100, 260);
  const Quat startAnimAngle = engine::euler_to_rotation(
      {e.x - static_cast<float>(d1), e.y - static_cast<float>(d2), e.z - static_cast<float>(d3)});
  const float scale = polyImage->transform().local_scale().x;

  for (;;) {
    if (time >= 1.0f) {
      if (IsTutorialLevel(level)) tutorial.tutorialHand->scene_object().set_active(true);
      intro = false;
      levelDuration = 0.0f;
      co_return;
    }
    time = std::min(time + 0.03f, 1.0f);
    if (polyImage) {
      polyImage->transform().set_local_scale(Vec3{scale} * time);
      if (spins) {
        for (int turn = 0; turn < 4; ++turn) TurnInWorld(-1.0f, -1.0f);
      } else {
        polyImage->transform().set_rotation(
            engine::slerp_clamped(startAnimAngle, targetAnimAngle, time));
      }
    }
    co_await wait_seconds(0.02f);
  }
}

engine::Routine GameController::AnimateSolve() {
  for (SceneObject* effect : result.starEffects) effect->set_active(false);
  hud.btnHelp->set_active(false);
  PlayerManager& player = Managers::PlayerManager();
  const int previous = player.GetLevelStatus(*currentLevel);
  const int earned = StarsForDuration(levelDuration);
  const int status = std::max(previous, earned);
  player.SetLevelStatus(*currentLevel, status, true);

  CommonScript::i().CustomAnal("Complete", {{"level", AnalyticsLevelName(*currentLevel)},
                                            {"stars", status},
                                            {"help", helpUsed},
                                            {"firstSolve", previous == 0},
                                            {"theme", player.ThemeIndex.Value()}});
  hud.levelDurationText->set_text(FormatLevelDuration(levelDuration));

  float time = 0.0f;
  const Quat startAnimAngle = polyImage->transform().rotation();
  while (time < 1.0f) {
    time += time_delta() * 2.0f;
    polyImage->transform().set_rotation(engine::slerp_clamped(startAnimAngle, defaultQuat, time));
    co_await next_frame();
  }

  const float posMaxMult = 1.2f;
  time = 0.0f;
  CommonScript::i().playSound(result.sndWin, 0.15f);
  while (time < 1.0f) {
    time += time_delta();
    float s, k;
    if (time < 0.5f) {
      s = engine::smoothstep(1.0f, posMaxMult, 2.0f * time);
      k = 0.8f * time;
    } else {
      s = engine::smoothstep(posMaxMult, 1.0f, 2.0f * (time - 0.5f));
      k = 0.4f * (1.0f - 2.0f * (time - 0.5f));
    }
    polygonMaterial->set_color(engine::Color{k, k, k, k});
    for (std::size_t i = 0; i < polyTriangles.size(); ++i) {
      polyTriangles[i]->transform().set_local_position(polyTrianglesPos[i] * s);
    }
    co_await next_frame();
  }

  hud.objResultStars->set_active(true);
  co_await wait_seconds(0.3f);
  for (int star = 0; star < 3; ++star) {
    if (star >= earned) break;
    if (auto* animator = hud.objStar[star]->get_component<engine::Animator>())
      animator->play("result");
    hud.objStar[star]->set_active(true);
    co_await wait_seconds(0.1f);
    CommonScript::i().playSound(result.sndStar[star], 0.1f);
    result.starEffects[star]->set_active(true);
    co_await wait_seconds(0.1f);
  }
  result.resultText->scene_object().set_active(true);
  co_await wait_seconds(0.3f);
  result.btnMenu->set_active(true);
  engine::preferences().save();
}

engine::Routine GameController::AnimateHelp() {
  animateHelp = true;
  float time = 0.0f;
  const Quat startAnimAngle = polyImage->transform().rotation();
  const Vec3 e = engine::rotation_to_euler(defaultQuat);
  const int r1 = engine::random().range(0, 5);
  const int r2 = engine::random().range(0, 5);
  const Quat helpAngle = engine::euler_to_rotation(
      {e.x + 5.0f + static_cast<float>(r1), e.y + 5.0f + static_cast<float>(r2), e.z});
  for (;;) {
    if (time >= 1.0f) {
      animateHelp = false;
      co_return;
    }
    time += time_delta();
    polyImage->transform().set_rotation(engine::slerp_clamped(startAnimAngle, helpAngle, time));
    co_await next_frame();
  }
}

engine::Routine GameController::ShowGame(bool fadeIn) {
  result.objEffect->set_active(false);
  if (fadeIn) co_await start(FadeIn(0.7f));
  tutorial.tutorialTrail->clear();
  menuScrollView->scene_object().set_active(false);
  btnSounds->set_active(false);
  hud.btnBack->set_active(true);
  // A missing or broken level file was reported when its pack was read.
  bool loaded = currentLevel->polyObjectsLoader->IsAvailable(currentLevel->idInPack);
  if (loaded) {
    try {
      LoadLevel();
    } catch (const std::exception& e) {
      engine::log_error("level", "level " + MenuScrollView::GetLevelKey(*currentLevel) +
                                     " is unavailable: " + e.what());
      loaded = false;
    }
  }
  if (!loaded) {
    // Back to the menu rather than behind an opaque fade for good.
    introRoutine.stop();
    SwapGameScreenForMenu();
    co_await start(FadeOut(0.5f));
    ShowNoInternet();
    co_return;
  }
  InitObjects();
  helpUsed = false;
  solved = false;
  timeCounter = 0.0f;
  drag.StopCoasting();
  // An intro still running from an earlier start would drive the new object too.
  introRoutine.stop();
  introRoutine = start_routine(AnimateIntro());
  co_await start(FadeOut(0.5f));
  hud.objResultStars->set_active(true);
  hud.levelDurationText->set_text(FormatLevelDuration(0.0f));
  for (SceneObject* effect : result.starEffects) effect->set_active(false);
  for (SceneObject* star : hud.objStar) star->set_active(true);
}

engine::Routine GameController::ShowMenu() {
  if (intro) introRoutine.stop();
  co_await start(FadeIn(0.3f));
  SwapGameScreenForMenu();
  co_await start(FadeOut(0.7f));
}

void GameController::SwapGameScreenForMenu() {
  tutorial.tutorialHand->scene_object().set_active(false);
  DestroyLevelObject();
  menuScrollView->scene_object().set_active(true);
  hud.btnBack->set_active(false);
  result.btnMenu->set_active(false);
  btnSounds->set_active(true);
  result.resultText->scene_object().set_active(false);
  hud.objResultStars->set_active(false);
  hud.btnHelp->set_active(false);
}

engine::Routine GameController::FadeIn(float duration) {
  fadeGroup->alpha = 0.0f;
  fadeGroup->scene_object().set_active(true);
  float time = 0.0f;
  while (time < duration) {
    time += time_delta();
    fadeGroup->alpha = engine::smoothstep(0.0f, 1.0f, time / duration);
    co_await next_frame();
  }
}

engine::Routine GameController::FadeOut(float duration) {
  fadeGroup->alpha = 1.0f;
  float time = 0.0f;
  while (time < duration) {
    time += time_delta();
    fadeGroup->alpha = engine::smoothstep(1.0f, 0.0f, time / duration);
    co_await next_frame();
  }
  fadeGroup->scene_object().set_active(false);
}

}  // namespace shardsight::game
