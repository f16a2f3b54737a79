// Where a level is solved: the check in every frame of play, and the result sequence that saves
// the stars, reports the solve and shows them.
#include "game/core/GameController.hpp"

#include "engine/math/Euler.hpp"
#include "engine/math/Rotation.hpp"
#include "engine/math/Scalar.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/core/SolveRules.hpp"
#include "game/look/CommonScript.hpp"
#include "game/progress/PlayerManager.hpp"

#include <algorithm>

namespace shardsight::game {

using engine::next_frame;
using engine::Quat;
using engine::Vec3;
using engine::wait_seconds;

// Times the level and watches for its solution, then runs the result. CheckSolve adds up
// `levelDuration` and, once the picture has stayed near the solution long enough, sets `solved`
// and starts AnimateSolve. That flag stops later checks, so the sequence starts once and reads a
// time that no longer changes. AnimateSolve records the stars before its first wait, then plays
// the animation and offers the way on.
void GameController::CheckSolve() {
  if (solved || intro || animateHelp || panels.IsShown(Panel::Settings)) return;
  // A tutorial level is solved in the first frame near the solution; others need 0.3 s there,
  // about 18 frames at 60 per second.
  solveDelay = IsTutorialLevel(*currentLevel) ? 0.0f : 0.3f;
  const float dt = time().delta();
  levelDuration += dt;
  hud.levelDurationText->set_text(FormatLevelDuration(levelDuration));
  // The row shows what a solve now would earn, one star less per frame at most.
  const int earned = StarsForDuration(levelDuration);
  // A jump from 14 s to 31 s hides the third star in this frame and the second in the next. The
  // first stays, as a solve earns at least one.
  if (earned < 3 && hud.objStar[2]->active_in_hierarchy()) {
    hud.objStar[2]->set_active(false);
  } else if (earned < 2 && hud.objStar[1]->active_in_hierarchy()) {
    hud.objStar[1]->set_active(false);
  }
  const Vec3 e = engine::rotation_to_euler(polyImage->transform().rotation());
  if (IsNearSolution(defaultRotation, e)) {
    solvedTime += dt;
    if (solvedTime >= solveDelay) {
      CommonScript::i().playSound(result.sndSolve, 1.0f);
      result.objEffect->set_active(true);
      tutorial.tutorialHand->scene_object().set_active(false);
      hud.btnBack->set_active(false);
      solved = true;
      solve_ = start_routine(AnimateSolve());
    }
  } else {
    // The hold must be unbroken: 0.2 s near the solution, then one frame outside, and the full
    // delay starts again.
    solvedTime = 0.0f;
  }
}

engine::Routine GameController::AnimateSolve() {
  for (SceneObject* effect : result.starEffects) effect->set_active(false);
  hud.btnHelp->set_active(false);
  PlayerManager& player = Managers::PlayerManager();
  // Read before the new status is stored, since zero here marks a first solve. The better result
  // is kept: with 3 stars before and a solve in 20 s, 3 are saved and reported, but the row shows
  // the 2 just earned.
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
    // Doubled, so the turn from within the tolerance to the exact solution takes half a second.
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
    // The pieces move out and back in one second while the colour brightens and fades. At 0.25 s
    // and again at 0.75 s, `s` is 1.1 and `k` is 0.2; both halves meet at 1.2 and 0.4.
    if (time < 0.5f) {
      s = engine::smoothstep(1.0f, posMaxMult, 2.0f * time);
      k = 0.8f * time;
    } else {
      s = engine::smoothstep(posMaxMult, 1.0f, 2.0f * (time - 0.5f));
      k = 0.4f * (1.0f - 2.0f * (time - 0.5f));
    }
    polygonMaterial->set_color(engine::Color{k, k, k, k});
    for (std::size_t i = 0; i < polyTriangles.size(); ++i) {
      // Scaled from the stored positions, not the current ones, so the factors don't build up from
      // frame to frame.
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
    // CheckSolve may have hidden stars, so each earned one is shown again, 0.2 s apart; the burst
    // follows its star by 0.1 s.
    hud.objStar[star]->set_active(true);
    co_await wait_seconds(0.1f);
    CommonScript::i().playSound(result.sndStar[star], 0.1f);
    result.starEffects[star]->set_active(true);
    co_await wait_seconds(0.1f);
  }
  result.resultText->scene_object().set_active(true);
  co_await wait_seconds(0.3f);
  result.btnMenu->set_active(true);
  // With no next level, only the way back to the menu is offered.
  result.btnNext->set_active(NextLevel() != nullptr);
  engine::preferences().save();
}

}  // namespace shardsight::game
