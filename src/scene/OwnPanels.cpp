// Assembles the panels of the player's own levels: the preview of a made level, what a kept
// level offers, the question before deleting one, the message of a picture or link refused, and
// the result screen's Keep.
#include "scene/GameScene.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/GameController.hpp"
#include "game/core/PictureArea.hpp"
#include "game/localization/LString.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "game/own/OwnLevels.hpp"
#include "scene/HudPlaces.hpp"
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

Panel tall_panel(UiBuilder& ui, engine::SceneObject& canvas, std::string name, float height,
                 std::string_view title, std::function<void()> on_close) {
  Panel tall = panel(ui, canvas, std::move(name), height, "");
  // The button's outer corner on the middle of the curve.
  const float inward = 1.0f - std::sqrt(0.5f);
  const engine::Vec2 inset{kBoxWidth * kCornerShare * inward, height * kCornerShare * inward};
  const float title_width = kBoxWidth - 2.0f * (inset.x + 52.0f + 4.0f);
  engine::Text& heading =
      ui.localized(tall.box, "Title", Place::at({0.5f, 1.0f}, {title_width, 60}, {0, -20}), title,
                   {.size = 36.0f, .bold = true});
  heading.scene_object().add_component<game::ThemedText>();
  icon_button(ui, tall.box, "Close", Place::at({1, 1}, {52, 52}, -inset), "close",
              std::move(on_close));
  return tall;
}

}  // namespace

void GameScene::build_own_panels(UiBuilder& ui, engine::SceneObject& canvas,
                                 engine::SceneObject& layout) {
  auto& own = controller_->scene_object().add_component<game::OwnLevels>();
  game::OwnPanels& p = own.panels;

  Panel preview = tall_panel(ui, canvas, "OwnPreview", 700, LString::MY_PICTURES,
                             [&own] { own.ClosePreview(); });
  p.preview = &preview.root;
  p.previewPicture = &ui.rect(preview.box, "Picture", Place::at(kMiddle, {240, 240}, {0, 130}));
  // Midway between the title and the difficulties.
  p.cutOutPicture = &ui.rect(preview.box, "Picture", Place::at(kMiddle, {240, 240}, {0, 50}));
  // A photo's frame and whether to keep only its subject, above the difficulties; each choice's
  // mark sits nearer its own button than the row below.
  engine::SceneObject& options = ui.rect(preview.box, "Photo", Place::fill());
  p.photoOptions = &options;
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
  text_button(ui, options, "Subject", Place::at({0.5f, 0}, {366, 56}, {0, 290}),
              LString::ONLY_SUBJECT, [&own] { own.ToggleSubjectOnly(); });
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
              [&own] { own.CancelDelete(); });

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

  // Where the next level's button stands for the levels of the menu.
  p.btnKeep = &text_button(ui, layout, "Keep", kBesideMenu.above, LString::KEEP, [&own] {
                 own.KeepLinkedLevel();
               }).scene_object();
  p.btnKeep->set_active(false);
  picture_area_->parts.push_back({p.btnKeep->get_component<engine::RectTransform>(),
                                  kBesideMenu.above, kBesideMenu.beside, true});
}

}  // namespace shardsight::scene
