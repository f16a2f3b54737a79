// The game screen's front: the level flow, the per-frame steps and the operations the screen's
// controls invoke, over parts that each do one thing: the drag (Drag.hpp), the splitting
// (Split.hpp), the panels (Panels.hpp) and the screen's references (ScreenParts.hpp). The play
// is in GameControllerPlay.cpp, the solve and its result in GameControllerSolve.cpp, the other
// routines in GameControllerRoutines.cpp.
//
// Sits on the object tagged "GameController"; the level object is made a child of that object.
// The scene references are filled by the scene assembly before the scene loads.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameTime.hpp"
#include "engine/scene/Routine.hpp"
#include "game/core/Drag.hpp"
#include "game/core/Panels.hpp"
#include "game/core/ScreenParts.hpp"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace shardsight::engine {
class Material;
class RectTransform;
class SceneObject;
class Text;
class WidgetGroup;
}  // namespace shardsight::engine

namespace shardsight::game {

class LevelData;
class MenuScrollView;

class GameController : public engine::Component {
 public:
  using SceneObject = engine::SceneObject;

  // The singleton, found by its tag on first use.
  static GameController& i();

  // Scene references.
  Hud hud;
  Result result;
  Tutorial tutorial;
  // The menu's sound switch, hidden while a level is played.
  SceneObject* btnSounds = nullptr;
  engine::WidgetGroup* fadeGroup = nullptr;

  // The current level's pieces and their scattered local positions, in child order.
  std::vector<SceneObject*> polyTriangles;
  std::vector<engine::Vec3> polyTrianglesPos;
  engine::Vec3 defaultRotation{0.0f};
  SceneObject* polyImage = nullptr;
  engine::Quat defaultQuat = engine::identity_rotation;
  bool solved = false;
  bool intro = false;

  const LevelData* currentLevel = nullptr;
  std::shared_ptr<engine::Material> polygonMaterial;
  float cameraWidth = 0.0f;
  float cameraHeight = 0.0f;
  engine::RectTransform* imageBounds = nullptr;
  MenuScrollView* menuScrollView = nullptr;
  float levelDuration = 0.0f;
  engine::RoutineHandle introRoutine;
  engine::Text* moreStarsText = nullptr;
  Panels panels;
  SceneObject* objSettingsButton = nullptr;
  SceneObject* objSettingsAndroid = nullptr;
  bool helpUsed = false;
  float timeCounter = 0.0f;
  Drag drag;
  float solvedTime = 0.0f;
  float solveDelay = 0.0f;
  bool animateHelp = false;
  std::array<int, 3> vertOrder{0, 1, 2};
  std::function<void()> handleUnlockClicked;

  // Degrees of turn per pixel of drag on this screen.
  float DegreesPerPixel() const;
  // The pixels across six world units, the upright phone's whole width, across which a drag
  // turns the shards by the drag's sensitivity (170 degrees): the same turn for the same share
  // of the picture on every screen.
  float DragWidth() const;
  // A level is being played: the arrow keys and the stick turn it rather than move the focus.
  bool TakesSteering() const { return polyImage && !solved; }

  // Level flow.
  void StartLevel(const LevelData& level);
  void MenuClicked();
  // The level after the current one in the menu that a tap there would start straight away:
  // open, and not one of the player's own (whose tap opens their panel). None after the last
  // one, or for a level that is in no pack of the menu.
  const LevelData* NextLevel() const;
  // Starts the next level as its button in the menu would.
  void NextClicked();
  void HelpClicked() {}
  void UseHelp() {}

  // Panels and switches, invoked by the screen's controls.
  void ToggleSounds();
  void ShowMoreStars(int starsNeeded, std::function<void()> handleUnlockClicked);
  void UnlockLevelClicked();
  void HideMoreStars() { panels.Hide(Panel::MoreStars); }
  void ShowCrossPromo() { panels.Show(Panel::CrossPromo); }
  void DismissCrossPromo();
  void HideCrossPromo() { panels.Hide(Panel::CrossPromo); }
  void OpenCrossPromoLink();
  void ShowSettings() { panels.Show(Panel::Settings); }
  void HideSettings() { panels.Hide(Panel::Settings); }
  void ShowNoInternet() { panels.Show(Panel::NoInternet); }
  void HideNoInternet() { panels.Hide(Panel::NoInternet); }
  void ShowQuit() { panels.Show(Panel::Quit); }
  void HideQuit() { panels.Hide(Panel::Quit); }
  void Quit();

  // The tutorial hand and a coast move in every frame; the timer shows whole seconds; a view
  // held at the solution is solved once its delay is over.
  float next_change() const override;

  // The routine factories.
  engine::Routine ShowGame(bool fadeIn);
  engine::Routine ShowMenu();
  engine::Routine FadeIn(float duration);
  engine::Routine FadeOut(float duration);
  engine::Routine AnimateIntro();
  engine::Routine AnimateSolve();
  engine::Routine AnimateHelp();

 protected:
  void on_create() override;
  void on_start() override;
  void on_update() override;
  void on_destroy() override;

 private:
  friend class GameControllerTest;

  void FitCamera();
  float CameraZoom() const;
  void LoadLevel();
  void InitObjects();
  void SplitMesh(SceneObject& objMesh);
  void UpdateGameInput();
  void UpdateTutorial();
  void UpdateFacing();
  void CheckSolve();
  void TurnInWorld(float x, float y);
  // Ends the current level object with everything that animates it.
  void DestroyLevelObject();
  // What the screen shows under the fade when it goes from a level to the menu.
  void SwapGameScreenForMenu();
  // The frame time, for routines whose progress counter is called `time`.
  float time_delta() const { return time().delta(); }

  // Overlapping transitions: the newest one wins and the older one stops where it is.
  engine::RoutineHandle transition_;
  // A solve can land while the screen is being left; its animation ends with the level object.
  engine::RoutineHandle solve_;
  // The screen size and the picture area's zoom the camera was last fitted to.
  engine::Vec2 fittedScreen_{0.0f};
  float fittedZoom_ = 1.0f;
};

}  // namespace shardsight::game
