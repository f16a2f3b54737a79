// One level's button in the menu.
#include "game/menu/LevelBtn.hpp"

#include "engine/math/Euler.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/core/GameController.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/own/OwnLevels.hpp"
#include "game/progress/PlayerManager.hpp"

#include <algorithm>

namespace shardsight::game {

using engine::Callback;

// Draws one level's menu button from its stored status and reacts to changes in that status, the
// theme and the ads. A status of -1 is locked, 0 is open but unsolved, and a positive number is
// the stars earned. Init must bind a level before anything is drawn; enabling then subscribes and
// redraws. The button keeps its own copy of the status, and comparing it with the stored one
// decides whether to redraw and whether to play the solved animation.
void LevelBtn::on_create() {
  uiRect = scene_object().get_component<engine::RectTransform>();
  animator = scene_object().get_component<engine::Animator>();
}

void LevelBtn::Init(const LevelData& shown) {
  level = &shown;
  levelStatus = Managers::PlayerManager().GetLevelStatus(shown);
  // Starts hidden; the menu's visibility pass switches it on, and on_enable then does the first
  // drawing.
  scene_object().set_active(false);
}

void LevelBtn::on_enable() {
  PlayerManager& player = Managers::PlayerManager();
  listening_ = {player.ThemeIndex.OnChanged.subscribe(Callback::of<&LevelBtn::ResetTheme>(this)),
                player.OnLevelStatusesChanged.subscribe(
                    Callback::of<&LevelBtn::CheckLevelStatusChanged>(this)),
                player.OnLevelsWithAdsChanged.subscribe(Callback::of<&LevelBtn::ResetUI>(this)),
                player.OnLevelAdWatchedChanged.subscribe(Callback::of<&LevelBtn::ResetUI>(this))};
  // Enabled before Init has bound a level, there is nothing to draw yet.
  if (!level) return;
  // A fade that was cut short leaves its own material on the picture. Comparing pointers works
  // because SetPictureMaterial hands over the default material itself and clones any other.
  if (polyImage && polyImage->material() != defaultObjectMaterial) {
    SetPictureMaterial(defaultObjectMaterial);
  }
  // Draws the remembered status first, then looks for a newer one. A level solved while the button
  // was hidden thus still goes from 0 to its stars here and gets its animation.
  ResetUI();
  CheckLevelStatusChanged();
}

void LevelBtn::on_disable() {
  for (engine::Subscription& subscription : listening_) Managers::StopListening(subscription);
}

void LevelBtn::CreatePolyImageIfNeeded() {
  // A missing or broken level file was reported when its pack was read: no picture then.
  if (polyImage || !level->polyObjectsLoader->IsAvailable(level->idInPack)) return;
  engine::SceneObject& picture = scene().instantiate(level->GetPolyObject(), levelImageParent);
  polyImage = picture.get_component<engine::MeshRenderer>();
  engine::Transform& t = picture.transform();
  t.set_local_position({0, 0, 0});
  t.set_local_rotation(engine::euler_to_rotation({0, 180, 0}));
  t.set_local_scale(t.local_scale() * 35.0f);
}

void LevelBtn::SetPictureMaterial(const std::shared_ptr<engine::Material>& material) {
  // One slot for the whole picture: a level made of several sub-meshes would otherwise keep its
  // own materials on the later ones and stay visible while the first one fades. The fading
  // material is copied, so that fading one button never reaches another.
  polyImage->set_materials({material == defaultObjectMaterial ? material : material->clone()});
}

void LevelBtn::ResetUI() {
  // The player's own pictures are no secret to them: shown before they are solved too.
  if ((levelStatus == 0 || levelStatus == -1) && !IsOwnLevel(*level)) {
    if (polyImage) polyImage->scene_object().set_active(false);
  } else {
    CreatePolyImageIfNeeded();
    if (polyImage) polyImage->scene_object().set_active(true);
  }
  // An own level already shows its picture, so it needs no play mark.
  imgPlay->scene_object().set_active(levelStatus == 0 && !IsOwnLevel(*level));
  imgLock->scene_object().set_active(levelStatus == -1);

  if (level->isPremium) {
    levelNumText->scene_object().set_active(false);
  } else {
    levelNumText->scene_object().set_active(true);
    levelNumText->set_text(
        std::to_string((IsOwnLevel(*level) ? level->idInPack : level->idInGroup()) + 1));
  }
  adsIconObj->set_active(ShouldShowAd() && levelStatus != -1);
  // With status 2, stars 0 and 1 are filled and star 2 is an outline; -1 and 0 leave all three as
  // outlines.
  for (int i = 0; i < 3; ++i)
    stars.at(i)->sprite = i < levelStatus ? starSprite : starSpriteOutline;
  ResetTheme();
}

void LevelBtn::ResetTheme() {
  const Theme& theme = Managers::ThemeManager().CurrentTheme();
  const PackData& pack = Managers::LevelsManager().GetPackFromLevel(*level);
  const engine::Color color = Managers::PlayerManager().IsPackCompleted(pack)
                                  ? theme.GetColor(Theme::ColorType::Gold)
                                  : theme.GetColor(Theme::ColorType::Foreground);
  for (engine::UiImage* frame : buttonFrames) frame->color = color;
  imgPlay->color = color;
  imgLock->color = color;
  levelNumText->color = color;
  for (engine::UiImage* star : stars) star->color = color;
}

bool LevelBtn::ShouldShowAd() const {
  PlayerManager& player = Managers::PlayerManager();
  if (!player.IsLevelWithAd(*level)) return false;
  // One-time ads end once the level is solved or its ad has been watched; otherwise the icon stays
  // on for a level with an ad.
  if (player.AreLevelAdsOneTime && levelStatus > 0) return false;
  if (player.AreLevelAdsOneTime) return !player.GetLevelAdWatched(*level);
  return true;
}

void LevelBtn::CheckLevelStatusChanged() {
  const int old = levelStatus;
  levelStatus = Managers::PlayerManager().GetLevelStatus(*level);
  if (old == levelStatus) return;
  ResetUI();
  // Only a first solution fades the picture in. Going from 1 star to 3, or from locked to open,
  // just redraws.
  if (old == 0 && levelStatus > 0) animateComplete_ = start_routine(AnimateComplete());
}

engine::Routine LevelBtn::AnimateComplete() {
  if (!polyImage) co_return;
  SetPictureMaterial(animObjectMaterial);
  // Set after the material swap, because the tint must go on this picture's clone. Alpha 0 hides
  // the picture until the fade starts.
  polyImage->material()->set_color("_TintColor", {0.5f, 0.5f, 0.5f, 0.0f});
  co_await engine::wait_seconds(0.3f);
  animator->play("Pressed");
  co_await engine::wait_seconds(0.2f);
  float t = 0.0f;
  do {
    // Alpha grows with time: 0.25 after one second and 0.5 after two. The clamp makes the last
    // step land exactly on 0.5 and ends the loop.
    t = std::min(t + time().delta(), 2.0f);
    polyImage->material()->set_color("_TintColor", {0.5f, 0.5f, 0.5f, t * 0.25f});
    co_await engine::next_frame();
  } while (t < 2.0f);
  SetPictureMaterial(defaultObjectMaterial);
}

void LevelBtn::UnlockAnimated() {
  start_routine(UnlockAnimatedRoutine());
}

engine::Routine LevelBtn::UnlockAnimatedRoutine() {
  co_await engine::wait_seconds(0.3f);
  animator->play("Pressed");
  co_await engine::wait_seconds(0.2f);
  // The status is stored only after the press animation, so the lock stays visible until then. The
  // redraw is left to CheckLevelStatusChanged.
  Managers::PlayerManager().SetLevelStatus(*level, 0, true);
}

void LevelBtn::Clicked() {
  if (levelStatus == -1) {
    const PackData& pack = Managers::LevelsManager().GetPackFromLevel(*level);
    PlayerManager& player = Managers::PlayerManager();
    // Stars still needed to open the pack: a target of 30 with 24 collected asks for 6 more.
    const int missing = player.GetTargetStars(pack) - player.GetStarCountUpToPack(pack);
    GameController::i().ShowMoreStars(missing, [] {});
    return;
  }
  // The fade would go on tinting a material that no longer fades.
  animateComplete_.stop();
  if (polyImage) SetPictureMaterial(defaultObjectMaterial);
  if (IsOwnLevel(*level)) {
    OwnLevels::i().ShowLevelPanel(*level);
    return;
  }
  GameController::i().StartLevel(*level);
}

}  // namespace shardsight::game
