// The player's own levels in play.
#include "game/own/OwnLevels.hpp"

#include "engine/LineText.hpp"
#include "engine/Log.hpp"
#include "engine/math/Euler.hpp"
#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/OwnPackData.hpp"
#include "game/core/GameController.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/localization/SetLocalizedText.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/own/FaceCascadeFile.hpp"
#include "game/own/LinkCode.hpp"
#include "game/own/PhotoCrop.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>

namespace shardsight::game {
namespace {

// The page address that links start with, from the packaged "share" resource (the build fills
// it in); empty when there is none.
const std::string& LinkBase() {
  // Worked out on the first call and kept for the rest of the run, so the warning below appears at
  // most once. A missing resource gives an empty base without a warning; one that does not parse
  // or has no text under "base" gives the warning too.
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

// What the player reads on screen for each refusal.
std::string_view RefusalText(engine::Refusal refusal) {
  // There is no default case, so a compiler that checks enum switches can point out a new refusal
  // that has no text here. NotKept falls through to the general text at the end.
  switch (refusal) {
    case engine::Refusal::NotAPicture:
      return LString::NOT_A_PICTURE;
    case engine::Refusal::CannotOpen:
      return LString::PICTURE_UNREADABLE;
    case engine::Refusal::CutShort:
      return LString::PICTURE_CUT_SHORT;
    case engine::Refusal::Damaged:
      return LString::PICTURE_DAMAGED;
    case engine::Refusal::TooLarge:
      return LString::PICTURE_TOO_LARGE;
    case engine::Refusal::Cmyk:
      return LString::PICTURE_CMYK;
    case engine::Refusal::TooSlow:
      return LString::PICTURE_TOO_SLOW;
    case engine::Refusal::NothingInPicture:
      return LString::NOTHING_IN_PICTURE;
    case engine::Refusal::ReadOnly:
      return LString::NOT_KEPT_READ_ONLY;
    case engine::Refusal::DiskFull:
      return LString::NOT_KEPT_DISK_FULL;
    case engine::Refusal::NotAFolder:
      return LString::NOT_KEPT_NO_FOLDER;
    case engine::Refusal::NotKept:
      break;
  }
  return LString::NOT_KEPT;
}

// A level that could not be kept: the storage's own reason where it has one.
std::string_view NotKeptText(const std::exception& e) {
  // The cast gives null for an exception of another type, such as a general I/O error, and the
  // general text is used then.
  const auto* refused = dynamic_cast<const engine::RefusedError*>(&e);
  return refused ? RefusalText(refused->refusal()) : LString::NOT_KEPT;
}

// A single pixel with alpha below 1 is enough to make the picture a cut-out instead of a photo,
// which means no crop, frame or subject options.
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

// These callbacks hold `this`, so on_destroy replaces the two given to the services with empty
// ones; otherwise a picture or link arriving later would call a destroyed object.
void OwnLevels::on_start() {
  panels.photoCrop->chosen = [this](const maker::Square& square) { ChooseSquare(square); };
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
  // The keep button shows only while the linked level is the current one, the result's menu button
  // is visible and no own level has the same key. Once KeepLinkedLevel has stored the level, the
  // last test fails and the button goes at the next update.
  const bool offer = linked && c.currentLevel == linked &&
                     c.result.btnMenu->active_in_hierarchy() &&
                     !levels.FindOwnLevel(linked->ownKey);
  if (panels.btnKeep->active_self() != offer) panels.btnKeep->set_active(offer);
}

// The platform's address comes first, then the packaged one, then the game's own scheme. In that
// last case the result equals AppLink's, which ShareClicked relies on to avoid printing the same
// link twice.
std::string OwnLevels::LevelLink(const maker::LevelMesh& mesh) {
  const std::string platform_base = engine::services().link_address();
  const std::string& base = platform_base.empty() ? LinkBase() : platform_base;
  // Without a page to open, the game's own scheme: a friend's installed game or web app opens it.
  return (base.empty() ? std::string(maker::kLinkScheme)
                       : base + std::string(maker::kLinkFragment)) +
         maker::encode_level_link(mesh);
}

std::string OwnLevels::AppLink(const maker::LevelMesh& mesh) {
  return std::string{maker::kLinkScheme} + maker::encode_level_link(mesh);
}

void OwnLevels::AddPictureClicked() {
  engine::services().ask_for_picture();
}

void OwnLevels::OnPicture(engine::PictureArrival arrival) {
  const std::string what = arrival.name.empty() ? "picture" : arrival.name;
  // Both returns here come before any state is changed, so a refused or cancelled picture leaves
  // an open preview as it was.
  if (!arrival.picture) {
    if (arrival.error.empty()) return;  // the player cancelled the chooser
    Refuse(what, arrival.error, RefusalText(arrival.refusal));
    return;
  }
  // A new picture starts from default choices; nothing chosen for the one before carries over.
  picture_ = std::move(arrival.picture);
  photo_ = IsOpaque(*picture_);
  difficulty_ = 1;
  frame_ = {};
  subjectRefused_ = false;
  faces_.clear();
  if (photo_) {
    // The outer optional tells whether loading was tried, the inner one whether it worked. A
    // failed load is therefore not repeated, nor its warning, for each new photo.
    if (!faceCascade_) faceCascade_ = LoadFaceCascade();
    if (*faceCascade_) faces_ = maker::find_faces(*picture_, **faceCascade_);
    frame_.crop = maker::important_square(*picture_, faces_);
    // The crop view must be shown before MakePreview runs, since that asks it for the size of its
    // square.
    panels.photoCrop->Show(*picture_, *frame_.crop);
  }
  MakePreview();
}

// Rebuilds the level from picture_ and the current choices, so each option handler only changes
// its field and calls this. picture_ must be set: it is dereferenced without a check, and both
// ClosePreview and a failure here empty it.
void OwnLevels::MakePreview() {
  int framedSide = 0;
  maker::PixelBox shown;
  try {
    // When no subject can be told from the background, the choice is switched off and the whole
    // square is used. The refusal is remembered for the caption below and for ChooseSquare, which
    // tries again on another part of the photo.
    if (photo_ && frame_.subject_only && !maker::subject_separable(*picture_, frame_.crop)) {
      frame_.subject_only = false;
      subjectRefused_ = true;
    }
    const maker::Image framed = maker::frame_picture(*picture_, frame_);
    framedSide = framed.width();
    shown = maker::alpha_box(framed, 0.25f);
    previewMesh_ = maker::make_own_level(framed, maker::kOwnLevelTriangles[difficulty_], 1,
                                         maker::framed_boxes(*picture_, frame_, faces_));
  } catch (const std::exception& e) {
    // With the mesh gone KeepPreview does nothing, so a level from earlier choices cannot be kept
    // by mistake after a failure.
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
  panels.subjectCaption->StringID =
      std::string(subjectRefused_ ? LString::SUBJECT_NOT_FOUND : LString::ONLY_SUBJECT);
  panels.subjectCaption->LocalizeText();
  const std::string key = maker::own_level_key(*previewMesh_);
  if (!photo_) {
    ShowPicture(*panels.cutOutPicture, key, *previewMesh_);
    return;
  }
  // An earlier picture may have been a cut-out, and its level would still stand in the other
  // place.
  ClearPicture(*panels.cutOutPicture);
  // The level over the square: its larger side spans what it covers of the square (a cut-out
  // subject less than the whole), its middle where that lies.
  const float units = panels.photoCrop->SquareUnits();
  // Units per pixel of the framed picture, whose width is taken as the side of the square. With
  // 400 units for 500 pixels it is 0.8.
  const float perPixel = framedSide > 0 ? units / static_cast<float>(framedSide) : 0.0f;
  const float across = static_cast<float>(std::max(shown.width(), shown.height()));
  // Measured from the square's centre, with y turned over because image rows count downwards. In a
  // 500 pixel square, a box from 100 to 300 across and 150 to 450 down has its middle at (-50,
  // -50), which at 0.8 units per pixel is (-40, -40): left of and below the centre.
  const engine::Vec2 middle{(shown.x0 + shown.x1) * 0.5f - framedSide * 0.5f,
                            framedSide * 0.5f - (shown.y0 + shown.y1) * 0.5f};
  ShowPicture(*panels.photoCrop->square, key, *previewMesh_, across * perPixel, middle * perPixel);
}

void OwnLevels::ClearPicture(engine::SceneObject& parent) {
  // Goes from the last child to the first, so the indexes still to come stay valid whether a child
  // leaves the list at once or later. Counting i down to 1 also keeps the unsigned index from
  // wrapping when there are no children.
  for (std::size_t i = parent.child_count(); i > 0; --i) {
    engine::SceneObject& old = parent.child(i - 1);
    // Switched off at once, since the object stays until the end of the frame and would otherwise
    // be drawn along with its replacement.
    old.set_active(false);
    scene().destroy(old);
  }
}

void OwnLevels::ShowPicture(engine::SceneObject& parent, const std::string& key,
                            const maker::LevelMesh& mesh, float units, engine::Vec2 offset) {
  ClearPicture(parent);
  engine::SceneObject& picture = scene().instantiate(OwnLevelTemplate(key, mesh), &parent);
  engine::Transform& t = picture.transform();
  t.set_local_position({offset.x, offset.y, 0});
  t.set_local_rotation(engine::euler_to_rotation({0, 180, 0}));
  // Multiplies the scale the template already has instead of replacing it; `units` equal to
  // level_size leaves the template's size unchanged.
  t.set_local_scale(t.local_scale() * (units / maker::level_size));
}

// The index must be 0, 1 or 2: MakePreview uses it unchecked to pick the number of triangles and
// compares it with the three marks.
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
  // Forgets an earlier refusal, so the caption goes back to its usual text unless MakePreview
  // refuses the subject again.
  subjectRefused_ = false;
  MakePreview();
}

void OwnLevels::ChooseSquare(const maker::Square& square) {
  frame_.crop = square;
  // Another part of the photo may have a subject where this one had none.
  if (subjectRefused_) frame_.subject_only = true;
  subjectRefused_ = false;
  MakePreview();
}

void OwnLevels::KeepPreview() {
  // There is no mesh when the preview is closed or its last build failed.
  if (!previewMesh_) return;
  const std::string key = maker::own_level_key(*previewMesh_);
  const LevelData* kept = nullptr;
  try {
    kept = &Managers::LevelsManager().KeepOwnLevel(key, *previewMesh_);
  } catch (const std::exception& e) {
    // Returns with the preview still open, so the player's picture and choices are not lost when
    // the level could not be stored.
    Refuse("level " + key, e.what(), NotKeptText(e));
    return;
  }
  // Logged before ClosePreview, which drops the mesh whose triangles are counted here.
  engine::log_info("own level", "kept your picture as level " + key + ": " +
                                    std::to_string(previewMesh_->triangle_count()) + " triangles");
  ClosePreview();
  // The list shows the new button, where the player looks for what they just made.
  MenuScrollView& menu = *GameController::i().menuScrollView;
  // The order matters: the scroll position is found from the last level's key, and the visibility
  // pass then works from that position. If the menu is hidden, both steps wait until it is
  // enabled.
  menu.SetLastLevel(*kept);
  menu.ResetMenuScrollPosition();
  menu.RecalculateVisibleMenuItems();
}

void OwnLevels::ClosePreview() {
  // Drops the full picture as well as the mesh, so neither stays in memory once the preview is
  // closed.
  previewMesh_.reset();
  picture_.reset();
  panels.preview->set_active(false);
}

void OwnLevels::OnLevelLink(const std::string& link) {
  maker::LevelMesh mesh;
  const LevelData* level = nullptr;
  try {
    mesh = maker::decode_level_link(link);
    // The key is worked out from the decoded mesh, as it is for a kept level. A level that the
    // player already has is thus recognised, and on_update does not offer to keep it again.
    level = &Managers::LevelsManager().OpenLinkedLevel(maker::own_level_key(mesh), mesh);
  } catch (const std::exception& e) {
    Refuse("level link", e.what(), LString::NOT_A_LEVEL_LINK);
    return;
  }
  // Outside the try block, so a failure while starting the level is not reported as a bad link.
  GameController::i().StartLevel(*level);
}

void OwnLevels::KeepLinkedLevel() {
  LevelsManager& levels = Managers::LevelsManager();
  const LevelData* linked = levels.linkedLevel();
  if (!linked) return;
  try {
    levels.KeepOwnLevel(linked->ownKey, levels.linkedMesh());
  } catch (const std::exception& e) {
    Refuse("level " + linked->ownKey, e.what(), NotKeptText(e));
    return;
  }
  engine::log_info("own level", "kept the linked level as " + linked->ownKey);
  ShowMessage(LString::KEPT, "");
}

void OwnLevels::ShowLevelPanel(const LevelData& level) {
  // Play, share, export and delete all act on this key. They look the level up or read it again
  // when clicked, so no pointer is held to a level that may have been made anew meanwhile.
  shownKey_ = level.ownKey;
  try {
    ShowPicture(*panels.levelPicture, level.ownKey, engine::own_level_storage().read(level.ownKey));
  } catch (const std::exception& e) {
    // A level that cannot be read is only logged and the panel still opens, so the player can
    // delete it.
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
  // The lookup gives null if the level is no longer there; the panel then just closes.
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
  if (app_link != link) std::printf("shardsight: in the installed game: %s\n", app_link.c_str());
  // Flushed so that the link appears at once even when the output goes to a pipe or a file, where
  // it would otherwise wait in the buffer.
  std::fflush(stdout);
  // Sharing runs before the code is drawn because its outcome picks the panel's title.
  const engine::LinkShared shared = engine::services().share_link(link, app_link);
  // A friend in the room scans the link from the screen, whatever else became of it.
  if (std::optional<engine::Image> code = link_code(link)) {
    panels.shareTitle->set_text(LocalizationManager::i().GetText(
        shared == engine::LinkShared::Copied ? LString::LINK_COPIED : LString::SHARE));
    if (codeTexture_) {
      // The texture made at the first share is kept and gets new contents, so repeated shares do
      // not pile up textures.
      codeTexture_->replace(std::move(*code));
    } else {
      codeTexture_ =
          std::make_shared<engine::Texture>(std::move(*code), "link code", engine::Sampling::Sharp);
    }
    panels.shareCode->sprite = codeTexture_;
    panels.share->set_active(true);
    return;
  }
  // Reached only when no code could be made for the link, so a message takes the place of the
  // share panel. Shared needs none; after Failed the link itself is shown, so the player can still
  // pass it on.
  switch (shared) {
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

void OwnLevels::HideShare() {
  panels.share->set_active(false);
}

// Reading, encoding and writing share one try block, so a failure at any step gives the same
// message and the success message appears only after the file is written.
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
  // Only asks; nothing is deleted until ConfirmDelete.
  panels.confirmDelete->set_active(true);
}

void OwnLevels::CancelDelete() {
  panels.confirmDelete->set_active(false);
}

void OwnLevels::ConfirmDelete() {
  panels.confirmDelete->set_active(false);
  HideLevelPanel();
  // HideLevelPanel does not clear shownKey_, so the key still names the level to delete, here and
  // in the log line after it.
  Managers::LevelsManager().DeleteOwnLevel(shownKey_);
  engine::log_info("own level", "deleted level " + shownKey_);
}

// The title is a text id and is translated here, but the detail is shown as given, so a caller
// must translate it first, as Refuse does.
void OwnLevels::ShowMessage(std::string_view title, const std::string& detail) {
  panels.messageTitle->set_text(LocalizationManager::i().GetText(title));
  panels.messageText->set_text(detail);
  panels.message->set_active(true);
}

// `why` goes to the terminal only and may be technical; `reason` must be a text id, since it is
// looked up for the screen.
void OwnLevels::Refuse(const std::string& what, const std::string& why, std::string_view reason) {
  // In full on the terminal, where a player who started the game with a file or a link looks
  // first; the screen says it in the player's language. A file's name is the player's to choose:
  // it reaches the terminal escaped, like every outside text in a line.
  std::fprintf(stderr, "shardsight: %s: %s\n", engine::printable_for_line(what).c_str(),
               engine::printable_for_line(why, std::numeric_limits<std::size_t>::max()).c_str());
  ShowMessage(LString::CANNOT_OPEN, LocalizationManager::i().GetText(reason));
}

void OwnLevels::HideMessage() {
  panels.message->set_active(false);
}

}  // namespace shardsight::game
