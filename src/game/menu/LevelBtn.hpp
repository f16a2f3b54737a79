// One level's button in the menu: lock, play mark or the solved picture, number, stars.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/Routine.hpp"

#include <array>
#include <memory>
#include <vector>

namespace shardsight::engine {
// Declares a menu button that is bound to one level by Init and redraws itself from that level's
// status. The template supplies the images, sprites and materials, while the component looks up
// its own animator and rectangle at creation. The picture is made later, when the status first
// allows it to be seen.
class Animator;
class UiImage;
class Material;
class MeshRenderer;
class RectTransform;
class SceneObject;
class Text;
class Texture;
class Transform;
}  // namespace shardsight::engine

namespace shardsight::game {

class LevelData;

class LevelBtn : public engine::Component {
 public:
  // Template references.
  std::vector<engine::UiImage*> buttonFrames;
  engine::Text* levelNumText = nullptr;
  engine::UiImage* imgPlay = nullptr;
  engine::UiImage* imgLock = nullptr;
  std::vector<engine::UiImage*> stars;
  engine::SceneObject* adsIconObj = nullptr;
  std::shared_ptr<const engine::Texture> starSprite;
  std::shared_ptr<const engine::Texture> starSpriteOutline;
  engine::SceneObject* levelImageParent = nullptr;
  std::shared_ptr<engine::Material> defaultObjectMaterial;
  // Used during the solved fade, as a clone, so this shared material keeps its own tint.
  std::shared_ptr<engine::Material> animObjectMaterial;

  // Not owned: the level must outlive the button or be replaced through Init.
  const LevelData* level = nullptr;
  engine::MeshRenderer* polyImage = nullptr;
  // Matches no real status, marking a button that Init has not reached.
  int levelStatus = -10;
  engine::Animator* animator = nullptr;
  engine::RectTransform* uiRect = nullptr;

  void Init(const LevelData& shown);
  void Clicked();
  void UnlockAnimated();
  bool ShouldShowAd() const;

 protected:
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  void CreatePolyImageIfNeeded();
  void ResetUI();
  void ResetTheme();
  void CheckLevelStatusChanged();
  void SetPictureMaterial(const std::shared_ptr<engine::Material>& material);
  engine::Routine AnimateComplete();
  engine::Routine UnlockAnimatedRoutine();

  // Kept so that a click can stop the fade midway.
  engine::RoutineHandle animateComplete_;
  // The theme, the statuses, the levels with ads and the watched ads, while enabled.
  std::array<engine::Subscription, 4> listening_;
};

}  // namespace shardsight::game
