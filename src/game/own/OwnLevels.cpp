// The player's own levels in play.
#include "game/own/OwnLevels.hpp"

#include "engine/Log.hpp"
#include "engine/math/Euler.hpp"
#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/OwnPackData.hpp"
#include "game/core/GameController.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace shardsight::game {
namespace {

// The page address that links start with, from the packaged "share" resource; empty when there
// is none, and then a link is its fragment alone.
std::string LinkBase() {
  static const std::string base = [] {
    const auto text = engine::resources().load_text("share");
    if (!text) return std::string();
    try {
      const auto document = nlohmann::json::parse(*text);
      const auto found = document.find("base");
      if (found != document.end() && found->is_string()) return found->get<std::string>();
    } catch (const nlohmann::json::exception&) {
    }
    engine::log_warning("share", "share.json holds no \"base\" text; links carry no address");
    return std::string();
  }();
  return base;
}

bool IsOpaque(const maker::Image& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.at(x, y).a < 1.0f) return false;
    }
  }
  return true;
}

}  // namespace

OwnLevels& OwnLevels::i() {
  OwnLevels* found = GameController::i().scene_object().get_component<OwnLevels>();
  if (!found) throw std::logic_error("the GameController object has no OwnLevels");
  return *found;
}

void OwnLevels::on_start() {
  engine::services().on_picture_arrival(
      [this](engine::PictureArrival arrival) { OnPicture(std::move(arrival)); });
  engine::services().on_level_link([this](const std::string& link) { OnLevelLink(link); });
}

void OwnLevels::on_destroy() {
  engine::services().on_picture_arrival({});
  engine::services().on_level_link({});
}

void OwnLevels::on_update() {
  const GameController& c = GameController::i();
  const LevelsManager& levels = Managers::LevelsManager();
  const LevelData* linked = levels.linkedLevel();
  const bool offer = linked && c.currentLevel == linked &&
                     c.result.btnMenu->active_in_hierarchy() &&
                     !levels.FindOwnLevel(linked->ownKey);
  if (panels.btnKeep->active_self() != offer) panels.btnKeep->set_active(offer);
}

std::string OwnLevels::LevelLink(const maker::LevelMesh& mesh) {
  return LinkBase() + "#level=" + maker::encode_level_link(mesh);
}

std::string OwnLevels::AppLink(const maker::LevelMesh& mesh) {
  return std::string{maker::kAppLinkPrefix} + maker::encode_level_link(mesh);
}

void OwnLevels::AddPictureClicked() {
  engine::services().ask_for_picture();
}

void OwnLevels::OnPicture(engine::PictureArrival arrival) {
  const std::string what = arrival.name.empty() ? "picture" : arrival.name;
  if (!arrival.picture) {
    if (arrival.error.empty()) return;  // the player cancelled the chooser
    Refuse(what, arrival.error, LString::NOT_A_PICTURE);
    return;
  }
  picture_ = std::move(arrival.picture);
  photo_ = IsOpaque(*picture_);
  difficulty_ = 1;
  frame_ = {};
  MakePreview();
}

void OwnLevels::MakePreview() {
  try {
    const maker::Image framed = maker::frame_picture(*picture_, frame_);
    previewMesh_ = maker::make_own_level(framed, maker::kOwnLevelTriangles[difficulty_]);
  } catch (const std::exception& e) {
    previewMesh_.reset();
    picture_.reset();
    panels.preview->set_active(false);
    Refuse("picture", e.what(), LString::NOTHING_IN_PICTURE);
    return;
  }
  panels.preview->set_active(true);
  for (int i = 0; i < 3; ++i) panels.difficultyMarks[i]->set_active(i == difficulty_);
  panels.photoOptions->set_active(photo_);
  panels.frameMarks[0]->set_active(frame_.frame == maker::Frame::RoundedSquare);
  panels.frameMarks[1]->set_active(frame_.frame == maker::Frame::Circle);
  panels.subjectMark->set_active(frame_.subject_only);
  ClearPicture(photo_ ? *panels.cutOutPicture : *panels.previewPicture);
  ShowPicture(photo_ ? *panels.previewPicture : *panels.cutOutPicture,
              maker::own_level_key(*previewMesh_), *previewMesh_);
}

void OwnLevels::ClearPicture(engine::SceneObject& parent) {
  for (std::size_t i = parent.child_count(); i > 0; --i) {
    engine::SceneObject& old = parent.child(i - 1);
    old.set_active(false);
    scene().destroy(old);
  }
}

void OwnLevels::ShowPicture(engine::SceneObject& parent, const std::string& key,
                            const maker::LevelMesh& mesh) {
  ClearPicture(parent);
  engine::SceneObject& picture = scene().instantiate(OwnLevelTemplate(key, mesh), &parent);
  engine::Transform& t = picture.transform();
  t.set_local_position({0, 0, 0});
  t.set_local_rotation(engine::euler_to_rotation({0, 180, 0}));
  // The level's larger side spans about 4.4 units: 220 UI units across.
  t.set_local_scale(t.local_scale() * 50.0f);
}

void OwnLevels::ChooseDifficulty(int index) {
  difficulty_ = index;
  MakePreview();
}

void OwnLevels::ChooseFrame(maker::Frame frame) {
  frame_.frame = frame;
  MakePreview();
}

void OwnLevels::ToggleSubjectOnly() {
  frame_.subject_only = !frame_.subject_only;
  MakePreview();
}

void OwnLevels::KeepPreview() {
  if (!previewMesh_) return;
  const std::string key = maker::own_level_key(*previewMesh_);
  const LevelData* kept = nullptr;
  try {
    kept = &Managers::LevelsManager().KeepOwnLevel(key, *previewMesh_);
  } catch (const std::exception& e) {
    Refuse("level " + key, e.what(), LString::NOT_KEPT);
    return;
  }
  engine::log_info("own level", "kept your picture as level " + key + ": " +
                                    std::to_string(previewMesh_->triangle_count()) + " triangles");
  ClosePreview();
  // The list shows the new button, where the player looks for what they just made.
  MenuScrollView& menu = *GameController::i().menuScrollView;
  menu.SetLastLevel(*kept);
  menu.ResetMenuScrollPosition();
  menu.RecalculateVisibleMenuItems();
}

void OwnLevels::ClosePreview() {
  previewMesh_.reset();
  picture_.reset();
  panels.preview->set_active(false);
}

void OwnLevels::OnLevelLink(const std::string& link) {
  maker::LevelMesh mesh;
  const LevelData* level = nullptr;
  try {
    mesh = maker::decode_level_link(link);
    level = &Managers::LevelsManager().OpenLinkedLevel(maker::own_level_key(mesh), mesh);
  } catch (const std::exception& e) {
    Refuse("level link", e.what(), LString::NOT_A_LEVEL_LINK);
    return;
  }
  GameController::i().StartLevel(*level);
}

void OwnLevels::KeepLinkedLevel() {
  LevelsManager& levels = Managers::LevelsManager();
  const LevelData* linked = levels.linkedLevel();
  if (!linked) return;
  try {
    levels.KeepOwnLevel(linked->ownKey, levels.linkedMesh());
  } catch (const std::exception& e) {
    Refuse("level " + linked->ownKey, e.what(), LString::NOT_KEPT);
    return;
  }
  engine::log_info("own level", "kept the linked level as " + linked->ownKey);
  ShowMessage(LString::KEPT, "");
}

void OwnLevels::ShowLevelPanel(const LevelData& level) {
  shownKey_ = level.ownKey;
  try {
    ShowPicture(*panels.levelPicture, level.ownKey, engine::own_level_storage().read(level.ownKey));
  } catch (const std::exception& e) {
    engine::log_error("own level", level.ownKey + ": " + e.what());
  }
  panels.level->set_active(true);
}

void OwnLevels::HideLevelPanel() {
  panels.level->set_active(false);
}

void OwnLevels::PlayClicked() {
  const LevelData* level = Managers::LevelsManager().FindOwnLevel(shownKey_);
  HideLevelPanel();
  if (level) GameController::i().StartLevel(*level);
}

void OwnLevels::ShareClicked() {
  std::string link, app_link;
  try {
    const maker::LevelMesh mesh = engine::own_level_storage().read(shownKey_);
    link = LevelLink(mesh);
    app_link = AppLink(mesh);
  } catch (const std::exception& e) {
    Refuse("level " + shownKey_, e.what(), LString::LEVEL_UNREADABLE);
    return;
  }
  std::printf("shardsight: the link of level %s: %s\n", shownKey_.c_str(), link.c_str());
  std::printf("shardsight: in the installed game: %s\n", app_link.c_str());
  std::fflush(stdout);
  switch (engine::services().share_link(link, app_link)) {
    case engine::LinkShared::Copied:
      ShowMessage(LString::LINK_COPIED, "");
      break;
    case engine::LinkShared::Shared:
      break;
    case engine::LinkShared::Failed:
      ShowMessage(LString::SHARE, link);
      break;
  }
}

void OwnLevels::ExportClicked() {
  try {
    const auto bytes = maker::encode_glb(engine::own_level_storage().read(shownKey_), shownKey_);
    const std::string where = engine::services().export_file(shownKey_ + ".glb", bytes);
    engine::log_info("own level", "exported level " + shownKey_ + " to " + where);
    ShowMessage(LString::EXPORTED, where);
  } catch (const std::exception& e) {
    Refuse("export", e.what(), LString::NOT_EXPORTED);
  }
}

void OwnLevels::DeleteClicked() {
  panels.confirmDelete->set_active(true);
}

void OwnLevels::CancelDelete() {
  panels.confirmDelete->set_active(false);
}

void OwnLevels::ConfirmDelete() {
  panels.confirmDelete->set_active(false);
  HideLevelPanel();
  Managers::LevelsManager().DeleteOwnLevel(shownKey_);
  engine::log_info("own level", "deleted level " + shownKey_);
}

void OwnLevels::ShowMessage(std::string_view title, const std::string& detail) {
  panels.messageTitle->set_text(LocalizationManager::i().GetText(title));
  panels.messageText->set_text(detail);
  panels.message->set_active(true);
}

void OwnLevels::Refuse(const std::string& what, const std::string& why, std::string_view reason) {
  // In full on the terminal, where a player who started the game with a file or a link looks
  // first; the screen says it in the player's language.
  std::fprintf(stderr, "shardsight: %s: %s\n", what.c_str(), why.c_str());
  ShowMessage(LString::CANNOT_OPEN, LocalizationManager::i().GetText(reason));
}

void OwnLevels::HideMessage() {
  panels.message->set_active(false);
}

}  // namespace shardsight::game
