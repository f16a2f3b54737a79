// The game screen's routines: the intro, the hint turn and the transitions.
#include "game/core/GameController.hpp"

#include "engine/Log.hpp"
#include "engine/math/Euler.hpp"
#include "engine/math/Random.hpp"
#include "engine/math/Rotation.hpp"
#include "engine/math/Scalar.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/core/IntroPlan.hpp"
#include "game/core/SolveRules.hpp"
#include "game/menu/MenuScrollView.hpp"

#include <algorithm>
#include <exception>

namespace shardsight::game {

using engine::next_frame;
using engine::Quat;
using engine::start;
using engine::Vec3;
using engine::wait_seconds;

// Drives the game screen between menu and play. ShowGame covers the screen, loads the level,
// starts the intro and uncovers it; ShowMenu goes back, and both use SwapGameScreenForMenu,
// ShowGame when a load fails. The fades run to their end before the caller goes on, while the
// intro runs beside the fade that uncovers it. The flags `intro` and `animateHelp` stay set while
// their routines turn the picture, and hold off the solve check.
engine::Routine GameController::AnimateIntro() {
  intro = true;
  float time = 0.0f;
  const LevelData& level = *currentLevel;
  Quat targetAnimAngle = DrawIntroTarget(level);
  // This level spins by fixed steps from a fixed orientation, so its end doesn't depend on the
  // random target. The draws still happen, so the shared generator advances as it does for other
  // levels.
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
  // Read once before the loop, which overwrites it: reading it again there would shrink the
  // picture further at each step.
  const float scale = polyImage->transform().local_scale().x;

  for (;;) {
    // Tested before the step, so the final pose is shown for one wait before play begins. The
    // timer restarts here, and the intro costs the player no time.
    if (time >= 1.0f) {
      if (IsTutorialLevel(level)) tutorial.tutorialHand->scene_object().set_active(true);
      intro = false;
      levelDuration = 0.0f;
      co_return;
    }
    // Steps are counted, not timed by frames: 0.03 each makes 34 steps, the last cut from 1.02 to
    // 1, or at least 0.68 s of waiting. The spinning level thus gets exactly 34 × 4 = 136 turns.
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

// Turns the picture in one second to near the solution without solving it: x and y each end at
// least 5° off, outside the 2° tolerance. CheckSolve returns early meanwhile, so the timer stands
// still too.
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
  // From the result of the level before, the way the next one was started: its star row
  // comes back with the new level's, when the screen is uncovered.
  result.btnMenu->set_active(false);
  result.btnNext->set_active(false);
  result.resultText->scene_object().set_active(false);
  hud.objResultStars->set_active(false);
  hud.btnBack->set_active(true);
  // A missing or broken level file was reported when its pack was read.
  bool loaded = currentLevel->polyObjectsLoader->IsAvailable(currentLevel->idInPack);
  if (loaded) {
    // A level that throws while loading takes the same way back to the menu as one that is
    // unavailable.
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
  // Started, not awaited, so the picture already swings while the screen is uncovered. The handle
  // is kept for ShowMenu or a later start to stop it.
  introRoutine = start_routine(AnimateIntro());
  co_await start(FadeOut(0.5f));
  hud.objResultStars->set_active(true);
  hud.levelDurationText->set_text(FormatLevelDuration(0.0f));
  for (SceneObject* effect : result.starEffects) effect->set_active(false);
  for (SceneObject* star : hud.objStar) star->set_active(true);
}

engine::Routine GameController::ShowMenu() {
  // Left running, the intro could end during the fade, showing the tutorial hand and letting
  // CheckSolve run.
  if (intro) introRoutine.stop();
  co_await start(FadeIn(0.3f));
  SwapGameScreenForMenu();
  co_await start(FadeOut(0.7f));
}

// Swaps everything at once, with no fade of its own; both callers have the cover up first and fade
// it out afterwards.
void GameController::SwapGameScreenForMenu() {
  tutorial.tutorialHand->scene_object().set_active(false);
  DestroyLevelObject();
  menuScrollView->scene_object().set_active(true);
  hud.btnBack->set_active(false);
  result.btnMenu->set_active(false);
  result.btnNext->set_active(false);
  btnSounds->set_active(true);
  result.resultText->scene_object().set_active(false);
  hud.objResultStars->set_active(false);
  hud.btnHelp->set_active(false);
}

// Brings in the cover, not the screen behind it, and leaves it active for FadeOut to remove.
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

// Takes the cover away. It doesn't activate the group, so the cover must already be active for the
// fade to be seen.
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
