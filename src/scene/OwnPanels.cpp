// Assembles the panels of the player's own levels: the preview of a made level, what a kept
// level offers, the question before deleting one, the message of a picture or link refused, and
// the result screen's Keep.
#include "scene/GameScene.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/GameController.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/SetLocalizedText.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "game/own/OwnLevels.hpp"
#include "game/own/PhotoCrop.hpp"
#include "scene/PanelParts.hpp"
#include "scene/UiBuilder.hpp"

#include <cmath>

namespace shardsight::scene {

using game::LString;
using game::Theme;

namespace {

// The panel sprite's rounded corners stretch with its box, so a tall box curves far down its
// sides: its close button sits inside the curve, where it reads on the box, and the title keeps
// clear of the button.
constexpr float kCornerShare = 40.0f / 192.0f;  // the sprite's corner radius over its side

// The close button's outer corner on the middle of the curve.
engine::Vec2 close_inset(float height) {
  const float inward = 1.0f - std::sqrt(0.5f);
  return {kBoxWidth * kCornerShare * inward, height * kCornerShare * inward};
}

// A tall panel's title, clear of its close button.
Place tall_title_place(float height) {
  const float title_width = kBoxWidth - 2.0f * (close_inset(height).x + 52.0f + 4.0f);
  return Place::at({0.5f, 1.0f}, {title_width, 60}, {0, -20});
}

// No title: the panel's owner writes one of its own in tall_title_place.
Panel tall_panel(UiBuilder& ui, engine::SceneObject& canvas, std::string name, float height,
                 std::string_view title, std::function<void()> on_close) {
  Panel tall = panel(ui, canvas, std::move(name), height, "");
  if (!title.empty()) {
    engine::Text& heading = ui.localized(tall.box, "Title", tall_title_place(height), title,
                                         {.size = 36.0f, .bold = true});
    heading.scene_object().add_component<game::ThemedText>();
  }
  icon_button(ui, tall.box, "Close", Place::at({1, 1}, {52, 52}, -close_inset(height)), "close",
              std::move(on_close))
      .cancels = true;
  return tall;
}

// The caption a text button was made with.
game::SetLocalizedText* FindCaption(engine::SceneObject& button) {
  for (std::size_t i = 0; i < button.child_count(); ++i)
    if (auto* caption = button.child(i).get_component<game::SetLocalizedText>()) return caption;
  return nullptr;
}

}  // namespace

void GameScene::build_own_panels(UiBuilder& ui, engine::SceneObject& canvas,
                                 engine::SceneObject& layout) {
  auto& own = controller_->scene_object().add_component<game::OwnLevels>();
  game::OwnPanels& p = own.panels;

  Panel preview = tall_panel(ui, canvas, "OwnPreview", 700, LString::MY_PICTURES,
                             [&own] { own.ClosePreview(); });
  p.preview = &preview.root;
  // Midway between the title and the difficulties.
  p.cutOutPicture = &ui.rect(preview.box, "Picture", Place::at(kMiddle, {240, 240}, {0, 50}));
  // A photo's frame and whether to keep only its subject, above the difficulties; each choice's
  // mark sits nearer its own button than the row below.
  engine::SceneObject& options = ui.rect(preview.box, "Photo", Place::fill());
  p.photoOptions = &options;
  // The photo, as large as the room between the title and the choices allows, shaded around
  // the square that the level shows over.
  engine::SceneObject& room =
      ui.rect(options, "Photo view", Place::at(kMiddle, {340, 250}, {0, 130}));
  auto& crop = room.add_component<game::PhotoCrop>();
  crop.photo = &ui.image(room, "Photo picture", Place::at(kMiddle, {340, 250}), "");
  for (std::size_t i = 0; i < crop.shades.size(); ++i) {
    crop.shades[i] = &ui.image(room, "Photo shade " + std::to_string(i), Place::at(kMiddle, {0, 0}),
                               "", engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
  }
  crop.square = &ui.rect(room, "Picture", Place::at(kMiddle, {250, 250}));
  p.photoCrop = &crop;
  const std::pair<std::string_view, maker::Frame> frames[2] = {
      {LString::SQUARE, maker::Frame::RoundedSquare}, {LString::CIRCLE, maker::Frame::Circle}};
  for (int i = 0; i < 2; ++i) {
    const float x = static_cast<float>(i) * 186.0f - 93.0f;
    const maker::Frame frame = frames[i].second;
    text_button(ui, options, "Frame " + std::to_string(i),
                Place::at({0.5f, 0}, {180, 56}, {x, 206}), frames[i].first,
                [&own, frame] { own.ChooseFrame(frame); });
    engine::UiImage& mark = ui.image(options, "Framed " + std::to_string(i),
                                     Place::at({0.5f, 0}, {120, 6}, {x, 194}), "divider");
    mark.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Gold;
    p.frameMarks[i] = &mark.scene_object();
  }
  engine::Button& subjectButton =
      text_button(ui, options, "Subject", Place::at({0.5f, 0}, {366, 56}, {0, 290}),
                  LString::ONLY_SUBJECT, [&own] { own.ToggleSubjectOnly(); });
  p.subjectCaption = FindCaption(subjectButton.scene_object());
  engine::UiImage& subject =
      ui.image(options, "Subject chosen", Place::at({0.5f, 0}, {200, 6}, {0, 278}), "divider");
  subject.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Gold;
  p.subjectMark = &subject.scene_object();
  const std::string_view difficulties[3] = {LString::EASY, LString::MEDIUM, LString::HARD};
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * 124.0f;
    text_button(ui, preview.box, "Difficulty " + std::to_string(i),
                Place::at({0.5f, 0}, {118, 56}, {x, 124}), difficulties[i],
                [&own, i] { own.ChooseDifficulty(i); });
    engine::UiImage& mark = ui.image(preview.box, "Chosen " + std::to_string(i),
                                     Place::at({0.5f, 0}, {90, 6}, {x, 110}), "divider");
    mark.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Gold;
    p.difficultyMarks[i] = &mark.scene_object();
  }
  text_button(ui, preview.box, "Keep", Place::at({0.5f, 0}, {200, 64}, {0, 28}), LString::KEEP,
              [&own] { own.KeepPreview(); });

  Panel level = tall_panel(ui, canvas, "OwnLevel", 600, LString::MY_PICTURES,
                           [&own] { own.HideLevelPanel(); });
  p.level = &level.root;
  p.levelPicture = &ui.rect(level.box, "Picture", Place::at(kMiddle, {220, 220}, {0, 100}));
  icon_button(ui, level.box, "Play", Place::at(kMiddle, {84, 84}, {0, -80}), "play",
              [&own] { own.PlayClicked(); });
  struct Action {
    const char* name;
    std::string_view caption;
    void (game::OwnLevels::*clicked)();
  };
  // Two to a row, so that the long words of some languages fit; Delete alone at the bottom.
  const Action actions[3] = {{"Share", LString::SHARE, &game::OwnLevels::ShareClicked},
                             {"Export", LString::EXPORT, &game::OwnLevels::ExportClicked},
                             {"Delete", LString::DELETE, &game::OwnLevels::DeleteClicked}};
  const engine::Vec2 places[3] = {{-93, 104}, {93, 104}, {0, 28}};
  for (int i = 0; i < 3; ++i) {
    const Action action = actions[i];
    text_button(ui, level.box, action.name, Place::at({0.5f, 0}, {180, 56}, places[i]),
                action.caption, [&own, action] { (own.*action.clicked)(); });
  }

  Panel confirm =
      panel(ui, canvas, "OwnDelete", 260, LString::DELETE_LEVEL, game::CASE_TYPE::UNFORMATTED);
  p.confirmDelete = &confirm.root;
  text_button(ui, confirm.box, "Yes", Place::at({0.5f, 0}, {150, 64}, {-84, 36}), LString::YES,
              [&own] { own.ConfirmDelete(); });
  text_button(ui, confirm.box, "No", Place::at({0.5f, 0}, {150, 64}, {84, 36}), LString::NO,
              [&own] { own.CancelDelete(); })
      .cancels = true;

  // The title comes with each message: what was refused, or what was done.
  Panel message = panel(ui, canvas, "OwnMessage", 320, "");
  p.message = &message.root;
  p.messageTitle =
      &ui.label(message.box, "Title", Place::at({0.5f, 1.0f}, {kTitleWidth, 60}, {0, -20}), "",
                {.size = 32.0f, .bold = true});
  p.messageText = &ui.label(message.box, "Message", Place::at(kMiddle, {350, 150}, {0, -20}), "",
                            {.size = 22.0f});
  for (engine::Text* text : {p.messageTitle, p.messageText}) {
    text->scene_object().add_component<game::ThemedText>();
  }
  close_button(ui, message.box, [&own] { own.HideMessage(); });

  // A shared link's code above the line that says what to do with it; its texture is the
  // code's, drawn as it is (dark on light in every theme).
  Panel share = tall_panel(ui, canvas, "OwnShare", 560, "", [&own] { own.HideShare(); });
  p.share = &share.root;
  p.shareTitle =
      &ui.label(share.box, "Title", tall_title_place(560), "", {.size = 36.0f, .bold = true});
  p.shareTitle->scene_object().add_component<game::ThemedText>();
  p.shareCode = &ui.image(share.box, "Code", Place::at(kMiddle, {360, 360}, {0, 18}), "");
  engine::Text& scan =
      ui.localized(share.box, "Scan", Place::at({0.5f, 0}, {350, 64}, {0, 28}),
                   LString::SCAN_TO_PLAY, {.size = 22.0f}, game::CASE_TYPE::UNFORMATTED);
  scan.scene_object().add_component<game::ThemedText>();

  // Beside the menu button, level with it, inside the narrowest game column.
  p.btnKeep = &text_button(ui, layout, "Keep", Place::at({0.5f, 0}, {160, 64}, {136, 64}),
                           LString::KEEP, [&own] { own.KeepLinkedLevel(); })
                   .scene_object();
  p.btnKeep->set_active(false);
}

}  // namespace shardsight::scene
