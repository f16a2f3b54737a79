// The player's own levels in play: a picture handed in becomes a previewed level to keep, a
// link plays its level and offers to keep it, and a kept level can be shared, exported or
// deleted. Sits on the object tagged "GameController"; the scene assembly fills the references.
#pragma once

#include "engine/platform/Services.hpp"
#include "engine/scene/Component.hpp"
#include "maker/Image.hpp"
#include "maker/LevelMesh.hpp"
#include "maker/Photo.hpp"

#include <array>
#include <optional>
#include <string>

namespace shardsight::engine {
class SceneObject;
class Text;
}  // namespace shardsight::engine

namespace shardsight::game {

class LevelData;

// The panels and controls of the own levels, filled by the scene assembly.
struct OwnPanels {
  // One clear message with its line of detail.
  engine::SceneObject* message = nullptr;
  engine::Text* messageTitle = nullptr;
  engine::Text* messageText = nullptr;
  // The made level before it is kept: its picture, the difficulties, the frame choices.
  engine::SceneObject* preview = nullptr;
  // Where a photo's picture sits, and a cut-out's: lower, in the room of the photo's choices.
  engine::SceneObject* previewPicture = nullptr;
  engine::SceneObject* cutOutPicture = nullptr;
  std::array<engine::SceneObject*, 3> difficultyMarks{};
  // Shown for a photo only (a picture with transparency keeps its own outline).
  engine::SceneObject* photoOptions = nullptr;
  std::array<engine::SceneObject*, 2> frameMarks{};
  engine::SceneObject* subjectMark = nullptr;
  // What a kept level offers: play, share, export, delete.
  engine::SceneObject* level = nullptr;
  engine::SceneObject* levelPicture = nullptr;
  engine::SceneObject* confirmDelete = nullptr;
  // On the result screen of a level opened from a link and not kept yet.
  engine::SceneObject* btnKeep = nullptr;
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
  void KeepPreview();
  void ClosePreview();

  // The linked level being played, kept into the own pack.
  void KeepLinkedLevel();

  void ShowMessage(std::string_view title, const std::string& detail);
  // Input or a step that failed: `why` in full on the terminal, the string `reason` on screen.
  void Refuse(const std::string& what, const std::string& why, std::string_view reason);
  void HideMessage();

  // Own levels and the links made of them: the link form and its page address.
  static std::string LevelLink(const maker::LevelMesh& mesh);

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
  void ShowPicture(engine::SceneObject& parent, const std::string& key,
                   const maker::LevelMesh& mesh);
  void ClearPicture(engine::SceneObject& parent);

  std::optional<maker::Image> picture_;
  bool photo_ = false;
  int difficulty_ = 1;
  maker::FrameOptions frame_;
  std::optional<maker::LevelMesh> previewMesh_;
  std::string shownKey_;
};

}  // namespace shardsight::game
