// The game screen's level flow, start-up, per-frame dispatch and side panels.
#include "game/core/GameController.hpp"

#include "engine/math/Euler.hpp"
#include "engine/math/Random.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Services.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SafeAreaFit.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/PackData.hpp"
#include "game/core/PictureArea.hpp"
#include "game/dialogs/StorePages.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/localization/LocalizedTextStyle.hpp"
#include "game/look/CommonScript.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/progress/PlayerManager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace shardsight::game {
namespace {

// Runs the game screen from start-up to leaving a level. StartLevel and MenuClicked each replace
// the running transition routine with a new one, while LoadLevel builds the level object that the
// per-frame steps work on. `polyImage` is the shared switch: while it is null, on_update skips the
// play steps and next_change asks for no frame. The camera fit also sets the zoom from which the
// drag's width is worked out, so picture and turning keep the same scale.
GameController*& cached_instance() {
  static GameController* instance = nullptr;
  return instance;
}
std::uint64_t& cached_generation() {
  static std::uint64_t generation = 0;
  return generation;
}

}  // namespace

GameController& GameController::i() {
  engine::Scene* scene = engine::Scene::active();
  if (!scene) throw std::logic_error("there is no scene to find the GameController in");
  // The pointer counts only for the scene generation it was found in; after a scene change the tag
  // is looked up again rather than an old controller returned.
  if (!cached_instance() || cached_generation() != scene->generation()) {
    engine::SceneObject* object = scene->find_with_tag("GameController");
    GameController* found = object ? object->get_component<GameController>() : nullptr;
    if (!found) throw std::logic_error("no object tagged GameController with its component");
    cached_instance() = found;
    cached_generation() = scene->generation();
  }
  return *cached_instance();
}

void GameController::on_destroy() {
  // Clears the cache only if it still names this controller, since another one may have been found
  // and cached before this one is destroyed.
  if (cached_instance() == this) cached_instance() = nullptr;
}

void GameController::on_create() {
  FitCamera();
  engine::input().set_multi_touch_enabled(false);
  hud.btnBack->set_active(false);
  result.btnMenu->set_active(false);
  result.btnNext->set_active(false);
  hud.btnHelp->set_active(false);
  objSettingsAndroid->set_active(true);
  objSettingsButton->set_active(false);
}

float GameController::CameraZoom() const {
  // Without image bounds, or a PictureArea on them, the zoom is 1 and the fit is the plain phone
  // layout.
  const PictureArea* area =
      imageBounds ? imageBounds->scene_object().get_component<PictureArea>() : nullptr;
  return area ? area->Zoom() : 1.0f;
}

void GameController::FitCamera() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) throw std::logic_error("the scene has no main camera");
  const engine::Screen& screen = engine::screen();
  // The world at the layout's scale: six units across the upright phone's 450, closer by the
  // picture area's zoom where the picture is larger than there.
  const float layoutHeight =
      static_cast<float>(screen.height) / engine::SafeAreaFit::pixels_per_unit(screen);
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  // Kept before it is used: on_update compares it with the current zoom to see whether a new fit
  // is due, and DragWidth multiplies by it.
  fittedZoom_ = CameraZoom();
  // The orthographic size is half the visible height, hence the 0.5. With six world units to 450
  // layout units, a layout height of 800 at zoom 1 gives about 5.33, so the camera sees about
  // 10.67 units in height.
  camera->set_orthographic_size(layoutHeight * PictureArea::kPhoneWorldPerUnit / fittedZoom_ *
                                0.5f);
  cameraWidth = aspect * camera->orthographic_size() * 2.0f;
  cameraHeight = camera->orthographic_size() * 2.0f;
  fittedScreen_ = {screen.width, screen.height};
}

float GameController::DragWidth() const {
  // A zoom of 2 doubles the pixels a finger must cross for the same turn, as the picture is then
  // twice as large.
  return engine::SafeAreaFit::design_width *
         engine::SafeAreaFit::pixels_per_unit(engine::screen()) * fittedZoom_;
}

float GameController::DegreesPerPixel() const {
  return drag.gameSensitivity / DragWidth();
}

void GameController::on_start() {
  // Every part of the screen has laid itself out by now, the picture area too.
  FitCamera();
  menuScrollView->ResetMenuItems();
  menuScrollView->ResetMenuScrollPosition();
  menuScrollView->RecalculateVisibleMenuItems();
  result.resultText->scene_object().set_active(false);
  hud.objResultStars->set_active(false);
  const LevelData& first = Managers::LevelsManager().freePacks.at(0)->levels.at(0);
  // Status 0 on the first level goes straight into play; with any other value the menu stays up.
  if (Managers::PlayerManager().GetLevelStatus(first) == 0) StartLevel(first);
}

void GameController::StartLevel(const LevelData& level) {
  // Kept by address, so the level must outlive its play; a Reload of the player's own pack ends
  // such references.
  currentLevel = &level;
  menuScrollView->SetLastLevel(level);
  transition_.stop();
  transition_ = start_routine(ShowGame(true));
}

const LevelData* GameController::NextLevel() const {
  PlayerManager& player = Managers::PlayerManager();
  bool passed = false;
  for (const PackData* pack : Managers::LevelsManager().packsInOrder) {
    if (IsOwn(*pack)) continue;
    for (const LevelData& level : pack->levels) {
      // Tested before `passed` is set, so the current level never returns itself. The search runs
      // on into later packs: if the current level is the last of its pack and the next pack's
      // first has status -1, that pack's second is tried. A current level from the player's own
      // pack is never met, which gives null.
      if (passed && player.GetLevelStatus(level) != -1) return &level;
      passed = passed || &level == currentLevel;
    }
  }
  return nullptr;
}

void GameController::NextClicked() {
  if (const LevelData* next = NextLevel()) StartLevel(*next);
}

void GameController::MenuClicked() {
  transition_.stop();
  transition_ = start_routine(ShowMenu());
}

void GameController::LoadLevel() {
  // The old object goes first, so a GetPolyObject that throws leaves no level rather than the
  // previous one.
  DestroyLevelObject();
  polyImage = &scene().instantiate(currentLevel->GetPolyObject(), &scene_object());
  polyImage->transform().set_position({0, 0, 0});
  polyImage->transform().set_rotation(engine::identity_rotation);
  try {
    // Split while the object is still unturned: the fit to the screen takes only its x and y scale
    // into account, so the starting turn has to come afterwards.
    SplitMesh(*polyImage);
  } catch (...) {
    // An object that cannot be split is no puzzle: nothing is left to turn or to solve.
    DestroyLevelObject();
    throw;
  }
  polyImage->transform().set_rotation(engine::euler_to_rotation({180, 0, 180}));
  // Read back from the transform, not copied from the angles above: one rotation has several Euler
  // forms, (180, 0, 180) being the same as (0, 180, 0).
  defaultRotation = engine::rotation_to_euler(polyImage->transform().rotation());
  defaultQuat = polyImage->transform().rotation();
}

void GameController::DestroyLevelObject() {
  // Stopped before the object goes, because the solve animation works on its pieces.
  solve_.stop();
  if (polyImage) scene().destroy(*polyImage);
  // A level that then fails to load must not leave pointers into the old one.
  polyImage = nullptr;
  // These point at children of the destroyed object and would dangle.
  polyTriangles.clear();
  polyTrianglesPos.clear();
}

void GameController::InitObjects() {
  polyTriangles.clear();
  polyTrianglesPos.clear();
  for (std::size_t c = 0; c < polyImage->child_count(); ++c) {
    SceneObject& piece = polyImage->child(c);
    polyTriangles.push_back(&piece);
    const float r = engine::random().range(-1.5f, 1.5f);
    engine::Transform& t = piece.transform();
    // Along the piece's own depth axis, by world units whatever the scale.
    t.set_position(t.position() + t.rotation() * engine::Vec3{0, 0, -1} * r);
    // Read back after the move, as the local figure differs from `r` under a scaled parent: 1.5
    // world units at a world scale of 3 are 0.5 here. Index c names the same piece in both
    // vectors.
    polyTrianglesPos.push_back(t.local_position());
  }
}

void GameController::on_update() {
  // A resized window, or a picture area grown or shrunk with it, fits the camera again.
  if (fittedScreen_ != engine::Vec2{engine::screen().width, engine::screen().height} ||
      fittedZoom_ != CameraZoom()) {
    FitCamera();
  }
  if (engine::input().back_pressed_this_frame()) {
    // Either button showing means there is a level or result to leave; otherwise back asks about
    // quitting.
    if (result.btnMenu->active_in_hierarchy() || hud.btnBack->active_in_hierarchy()) {
      MenuClicked();
    } else {
      ShowQuit();
    }
  }
  if (polyImage) {
    // The order matters: the input turns the parent, then UpdateFacing works out the pieces' local
    // rotation from the parent's new one. The other way round, the pieces would face by last
    // frame's turn.
    UpdateGameInput();
    UpdateFacing();
    CheckSolve();
    UpdateTutorial();
  }
}

float GameController::next_change() const {
  if (!polyImage) return engine::kNoChange;
  // Asked before the states below, so a visible hand keeps frames coming even during the intro.
  if (tutorial.tutorialHand->scene_object().active_in_hierarchy()) return 0.0f;
  if (solved || intro || animateHelp || panels.IsShown(Panel::Settings)) return engine::kNoChange;
  if (drag.Moving()) return 0.0f;
  // Time to the next whole second: 12.3 gives 0.7, and exactly 12 gives 1, never 0.
  float soonest = std::floor(levelDuration) + 1.0f - levelDuration;
  // A view held for 0.2 of a 0.5 second delay asks for a frame in 0.3; an overdue one asks at
  // once.
  if (solvedTime > 0.0f) soonest = std::min(soonest, std::max(solveDelay - solvedTime, 0.0f));
  return soonest;
}

void GameController::ToggleSounds() {
  PlayerSetting<bool>& soundsOn = Managers::PlayerManager().SoundsOn;
  // Read before the write, as the branch below goes by the state before the tap.
  const bool wasOn = soundsOn.Value();
  soundsOn.Value(!wasOn);
  if (wasOn) {
    CommonScript::i().StopMusic();
  } else {
    CommonScript::i().playMusic();
  }
}

void GameController::ShowMoreStars(int starsNeeded, std::function<void()> handler) {
  handleUnlockClicked = std::move(handler);
  std::string text = LocalizationManager::i().GetText(LString::MORE_STARS);
  const std::string placeholder = "[X]";
  const std::string number = std::to_string(starsNeeded);
  // The search resumes behind the inserted number, so every placeholder is replaced and none of
  // the new text is searched again.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + number.size())) {
    text.replace(at, placeholder.size(), number);
  }
  // The table's texts carry line breaks as a backslash and n, which every label turns into
  // breaks; this text reaches its label by code, so it takes the same step here.
  const LocalizationManager& strings = LocalizationManager::i();
  moreStarsText->set_text(
      StyleLocalizedText(text, CASE_TYPE::UNFORMATTED, strings.CurrentLanguage()));
  panels.Show(Panel::MoreStars);
}

void GameController::UnlockLevelClicked() {
  // Hidden before the handler runs, so a panel the handler opens is not closed by this call. The
  // handler may be empty, and calling an empty std::function would throw.
  HideMoreStars();
  if (handleUnlockClicked) handleUnlockClicked();
}

void GameController::DismissCrossPromo() {
  CommonScript::i().CustomAnal("CrossPromo",
                               {{"action", std::string{"dismissed"}},
                                {"theme", Managers::PlayerManager().ThemeIndex.Value()}});
  HideCrossPromo();
}

void GameController::OpenCrossPromoLink() {
  CommonScript::i().CustomAnal("CrossPromo",
                               {{"action", std::string{"clicked"}},
                                {"theme", Managers::PlayerManager().ThemeIndex.Value()}});
  // Set whether or not a page is configured: with an empty address the click still counts and the
  // panel still closes, but nothing is opened.
  Managers::PlayerManager().CrossPromoInstallClicked.Value(true);
  HideCrossPromo();
  if (const std::string page = StorePages::Read().crossPromo; !page.empty()) {
    engine::services().open_url(page);
  }
}

void GameController::Quit() {
  engine::services().quit();
}

}  // namespace shardsight::game
