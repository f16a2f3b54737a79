// The player's own levels in play: a picture handed in becomes a previewed level to keep, a
// link plays its level and offers to keep it, and a kept level can be shared, exported or
// deleted. Sits on the object tagged "GameController"; the scene assembly fills the references.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/platform/Services.hpp"
#include "engine/scene/Component.hpp"
#include "maker/FaceFinder.hpp"
#include "maker/Geometry.hpp"
#include "maker/Image.hpp"
#include "maker/LevelMesh.hpp"
#include "maker/Photo.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shardsight::engine {
class SceneObject;
class Text;
class Texture;
class UiImage;
}  // namespace shardsight::engine

namespace shardsight::game {

class LevelData;
class PhotoCrop;
class SetLocalizedText;

// The panels and controls of the own levels, filled by the scene assembly.
struct OwnPanels {
  // One clear message with its line of detail.
  engine::SceneObject* message = nullptr;
  engine::Text* messageTitle = nullptr;
  engine::Text* messageText = nullptr;
  // The made level before it is kept: its picture, the difficulties, the frame choices.
  engine::SceneObject* preview = nullptr;
  // A photo with the square the player moves over it (the level shows over the square), and
  // where a cut-out's picture sits: lower, in the room of the photo's choices.
  PhotoCrop* photoCrop = nullptr;
  engine::SceneObject* cutOutPicture = nullptr;
  std::array<engine::SceneObject*, 3> difficultyMarks{};
  // Shown for a photo only (a picture with transparency keeps its own outline).
  engine::SceneObject* photoOptions = nullptr;
  std::array<engine::SceneObject*, 2> frameMarks{};
  engine::SceneObject* subjectMark = nullptr;
  // The subject button's caption: it says so where no subject can be cut out of the square.
  SetLocalizedText* subjectCaption = nullptr;
  // What a kept level offers: play, share, export, delete.
  engine::SceneObject* level = nullptr;
  engine::SceneObject* levelPicture = nullptr;
  engine::SceneObject* confirmDelete = nullptr;
  // On the result screen of a level opened from a link and not kept yet.
  engine::SceneObject* btnKeep = nullptr;
  // A shared link: what was done with it, and the link as a code to scan.
  engine::SceneObject* share = nullptr;
  engine::Text* shareTitle = nullptr;
  engine::UiImage* shareCode = nullptr;
};

class OwnLevels : public engine::Component {
 public:
  // The component on the object tagged "GameController".
  static OwnLevels& i();

  OwnPanels panels;

  // The pack's "+": the platform's picture chooser.
  void AddPictureClicked();
  // A kept level's button: the panel of what can be done with it.
  void ShowLevelPanel(const LevelData& level);
  void HideLevelPanel();
  void PlayClicked();
  void ShareClicked();
  void ExportClicked();
  void DeleteClicked();
  void ConfirmDelete();
  void CancelDelete();

  // The preview's choices; each makes the level again.
  void ChooseDifficulty(int index);
  void ChooseFrame(maker::Frame frame);
  void ToggleSubjectOnly();
  // The square of the photo the level is made of.
  void ChooseSquare(const maker::Square& square);
  void KeepPreview();
  void ClosePreview();

  // The linked level being played, kept into the own pack.
  void KeepLinkedLevel();

  void ShowMessage(std::string_view title, const std::string& detail);
  // Input or a step that failed: `why` in full on the terminal, the string `reason` on screen.
  void Refuse(const std::string& what, const std::string& why, std::string_view reason);
  void HideMessage();
  void HideShare();

  // Own levels and the links made of them: the link form and its page address.
  static std::string LevelLink(const maker::LevelMesh& mesh);
  // The same level in the form the installed game opens.
  static std::string AppLink(const maker::LevelMesh& mesh);

  // The Keep button follows the result panel, whose changes are drawn anyway.
  float next_change() const override { return engine::kNoChange; }

 protected:
  void on_start() override;
  void on_update() override;
  void on_destroy() override;

 private:
  void OnPicture(engine::PictureArrival arrival);
  void OnLevelLink(const std::string& link);
  void MakePreview();
  // The level under `parent`, its larger side `units` across, its middle at `offset`.
  void ShowPicture(engine::SceneObject& parent, const std::string& key,
                   const maker::LevelMesh& mesh, float units = kPictureUnits,
                   engine::Vec2 offset = {0, 0});
  void ClearPicture(engine::SceneObject& parent);

  // A level's larger side in the panels, in UI units.
  static constexpr float kPictureUnits = 220.0f;

  std::optional<maker::Image> picture_;
  bool photo_ = false;
  // The photo's faces, in its pixels.
  std::vector<maker::Box> faces_;
  // The player asked for only the subject, and this square has none to cut out.
  bool subjectRefused_ = false;
  // Read once, when the first photo comes (and then none if the content has none).
  std::optional<std::optional<maker::FaceCascade>> faceCascade_;
  int difficulty_ = 1;
  maker::FrameOptions frame_;
  std::optional<maker::LevelMesh> previewMesh_;
  std::string shownKey_;
  // One texture for every code shown: the renderer keeps its upload until the pixels change.
  std::shared_ptr<engine::Texture> codeTexture_;
};

}  // namespace shardsight::game
