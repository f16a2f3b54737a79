// The game screen's scene references, grouped by what they show; the scene assembly fills each
// with designated initialisers.
#pragma once

#include <array>
#include <memory>

namespace shardsight::engine {
class AudioClip;
class RectTransform;
class SceneObject;
class Text;
class TrailRenderer;
class UiImage;
}  // namespace shardsight::engine

namespace shardsight::game {

// The controls over a level and the star row with its timer, which counts the stars down while
// the level is played and shows them again in the result.
struct Hud {
  engine::SceneObject* btnBack = nullptr;
  engine::SceneObject* btnHelp = nullptr;
  engine::SceneObject* objResultStars = nullptr;
  std::array<engine::SceneObject*, 3> objStar{};
  engine::Text* levelDurationText = nullptr;
};

// What a solve shows and plays: the flash, a burst for each star, the caption, the way back to
// the menu, the way on to the next level and the sounds.
struct Result {
  engine::SceneObject* objEffect = nullptr;
  std::array<engine::SceneObject*, 3> starEffects{};
  engine::Text* resultText = nullptr;
  engine::SceneObject* btnMenu = nullptr;
  engine::SceneObject* btnNext = nullptr;
  std::shared_ptr<engine::AudioClip> sndSolve;
  std::shared_ptr<engine::AudioClip> sndWin;
  std::array<std::shared_ptr<engine::AudioClip>, 3> sndStar;
};

// The hand that shows the tutorial's drag, the area it runs across and its trail.
struct Tutorial {
  engine::RectTransform* tutorialBounds = nullptr;
  engine::UiImage* tutorialHand = nullptr;
  engine::TrailRenderer* tutorialTrail = nullptr;
};

}  // namespace shardsight::game
