// Assembles the panels of the player's own levels: the preview of a made level, what a kept
// level offers, the question before deleting one, the message of a picture or link refused, and
// the result screen's Keep.
#include "scene/GameScene.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FittingLayout.hpp"
#include "engine/ui/LayerStack.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/GameController.hpp"
#include "game/core/PictureArea.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/SetLocalizedText.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "game/own/OwnLevels.hpp"
#include "game/own/PhotoCrop.hpp"
#include "scene/HudPlaces.hpp"
#include "scene/PanelParts.hpp"
#include "scene/UiBuilder.hpp"

#include <string>
#include <vector>

namespace shardsight::scene {

using game::LString;
using game::Theme;

namespace {

// A panel box's ways, in order of preference: tall on a phone, wide where a short screen cannot
// hold it tall, and more for a panel that takes what room a screen gives. Each control takes a
// place in each way, most often a bottom-centre one (x from the middle, y from the foot).
class BoxWays {
 public:
  BoxWays(engine::SceneObject& box, const std::vector<Place>& frames) {
    auto& layout = box.parent()->add_component<engine::FittingLayout>();
    for (const Place& frame : frames) layout.ways.push_back({frame, {}});
    layout_ = &layout;
  }
  // Boxes of these sizes in the middle of the room.
  BoxWays(engine::SceneObject& box, engine::Vec2 tall, engine::Vec2 wide)
      : BoxWays(box, {Place::at(kMiddle, tall), Place::at(kMiddle, wide)}) {}

  // Puts the control, `size` large, with its foot's middle at `feet`, one a way.
  void put(engine::SceneObject& control, engine::Vec2 size, const std::vector<engine::Vec2>& feet) {
    std::vector<Place> places;
    for (engine::Vec2 foot : feet) places.push_back(Place::at({0.5f, 0}, size, foot));
    put_each(control, places);
  }
  // A level's picture, which its holder shows around the holder's middle.
  void put_picture(engine::SceneObject& holder, float side, const std::vector<engine::Vec2>& feet) {
    const engine::Vec2 size{side, side};
    std::vector<Place> places;
    for (engine::Vec2 foot : feet) {
      places.push_back({{0.5f, 0}, {0.5f, 0}, kMiddle, size, foot + engine::Vec2{0, side * 0.5f}});
    }
    put_each(holder, places);
  }
  // The control's place in each way; the first way's until the box fits.
  void put_each(engine::SceneObject& control, const std::vector<Place>& places) {
    auto* rect = control.get_component<engine::RectTransform>();
    for (std::size_t i = 0; i < places.size(); ++i)
      layout_->ways[i].places.emplace_back(rect, places[i]);
    places.front().apply(*rect);
  }

 private:
  engine::FittingLayout* layout_ = nullptr;
};

engine::UiImage& mark(UiBuilder& ui, engine::SceneObject& parent, std::string name, float width) {
  engine::UiImage& image =
      ui.image(parent, std::move(name), Place::at({0.5f, 0}, {width, 6}), "divider");
  image.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Gold;
  return image;
}

}  // namespace

void GameScene::build_own_panels(UiBuilder& ui, engine::SceneObject& layout) {
  auto& own = controller_->scene_object().add_component<game::OwnLevels>();
  game::OwnPanels& p = own.panels;
  engine::LayerStack& layers = *layers_;

  // The preview of a made level: its picture, a photo's choices, the difficulties and Keep, in
  // rows from the foot up; in the wide way the choices stand in a column right of the picture.
  Panel preview = panel(ui, layers, "OwnPreview", 662, LString::MY_PICTURES, {kTitleWidth, 70});
  p.preview = &preview.root;
  BoxWays shown(preview.box, {kBoxWidth, 662}, {760, 434});
  // Midway between the title and the difficulties.
  p.cutOutPicture = &ui.rect(preview.box, "Picture", {});
  shown.put_picture(*p.cutOutPicture, 220, {{0, 264}, {-200, 68}});
  // A photo's frame and whether to keep only its subject, above the difficulties; each choice's
  // mark sits nearer its own button than the row below.
  engine::SceneObject& options = ui.rect(preview.box, "Photo", Place::fill());
  p.photoOptions = &options;
  // The photo, as large as the room between the title and the choices allows, shaded around
  // the square that the level shows over.
  engine::SceneObject& room = ui.rect(options, "Photo view", {});
  shown.put(room, {340, 212}, {{0, 352}, {-200, 68}});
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
  std::vector<engine::Text*> frame_captions;
  for (int i = 0; i < 2; ++i) {
    const float x = static_cast<float>(i) * 186.0f - 93.0f;
    const maker::Frame frame = frames[i].second;
    engine::Button& button =
        text_button(ui, options, "Frame " + std::to_string(i), {}, frames[i].first,
                    [&own, frame] { own.ChooseFrame(frame); });
    shown.put(button.scene_object(), {180, kLeastTap}, {{x, 274}, {175 + x, 274}});
    frame_captions.push_back(&caption_of(button));
    engine::UiImage& chosen = mark(ui, options, "Framed " + std::to_string(i), 120);
    shown.put(chosen.scene_object(), {120, 6}, {{x, 264}, {175 + x, 264}});
    p.frameMarks[i] = &chosen.scene_object();
  }
  same_size(options, frame_captions);
  engine::Button& subject = text_button(ui, options, "Subject", {}, LString::ONLY_SUBJECT,
                                        [&own] { own.ToggleSubjectOnly(); });
  shown.put(subject.scene_object(), {366, kLeastTap}, {{0, 188}, {175, 188}});
  engine::UiImage& subject_chosen = mark(ui, options, "Subject chosen", 200);
  shown.put(subject_chosen.scene_object(), {200, 6}, {{0, 178}, {175, 178}});
  p.subjectCaption = caption_of(subject).scene_object().get_component<game::SetLocalizedText>();
  p.subjectMark = &subject_chosen.scene_object();
  const std::string_view difficulties[3] = {LString::EASY, LString::MEDIUM, LString::HARD};
  std::vector<engine::Text*> difficulty_captions;
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * 124.0f;
    engine::Button& button = text_button(ui, preview.box, "Difficulty " + std::to_string(i), {},
                                         difficulties[i], [&own, i] { own.ChooseDifficulty(i); });
    shown.put(button.scene_object(), {118, kLeastTap}, {{x, 102}, {175 + x, 102}});
    difficulty_captions.push_back(&caption_of(button));
    engine::UiImage& chosen = mark(ui, preview.box, "Chosen " + std::to_string(i), 90);
    shown.put(chosen.scene_object(), {90, 6}, {{x, 92}, {175 + x, 92}});
    p.difficultyMarks[i] = &chosen.scene_object();
  }
  same_size(preview.box, difficulty_captions);
  engine::Button& keep =
      text_button(ui, preview.box, "Keep", {}, LString::KEEP, [&own] { own.KeepPreview(); });
  shown.put(keep.scene_object(), {200, kLeastTap}, {{0, 14}, {175, 14}});
  close_button(ui, preview.box, [&own] { own.ClosePreview(); });

  // What a kept level offers: its picture and Play, then what else can be done with it.
  Panel level = panel(ui, layers, "OwnLevel", 574, LString::MY_PICTURES, {kTitleWidth, 70});
  p.level = &level.root;
  BoxWays offered(level.box, {kBoxWidth, 574}, {720, 418});
  p.levelPicture = &ui.rect(level.box, "Picture", {});
  offered.put_picture(*p.levelPicture, 220, {{0, 264}, {-180, 106}});
  engine::Button& play =
      icon_button(ui, level.box, "Play", {}, "play", [&own] { own.PlayClicked(); });
  offered.put(play.scene_object(), {84, 84}, {{0, 172}, {-180, 14}});
  struct Action {
    const char* name;
    std::string_view caption;
    void (game::OwnLevels::*clicked)();
    engine::Vec2 tall, wide;
  };
  // Two to a row, so that the long words of some languages fit; Delete alone below.
  const Action actions[3] = {
      {"Share", LString::SHARE, &game::OwnLevels::ShareClicked, {-93, 92}, {77, 226}},
      {"Export", LString::EXPORT, &game::OwnLevels::ExportClicked, {93, 92}, {263, 226}},
      {"Delete", LString::DELETE, &game::OwnLevels::DeleteClicked, {0, 14}, {170, 138}}};
  std::vector<engine::Text*> action_captions;
  for (const Action& action : actions) {
    engine::Button& button = text_button(ui, level.box, action.name, {}, action.caption,
                                         [&own, action] { (own.*action.clicked)(); });
    offered.put(button.scene_object(), {180, kLeastTap}, {action.tall, action.wide});
    action_captions.push_back(&caption_of(button));
  }
  same_size(level.box, action_captions);
  close_button(ui, level.box, [&own] { own.HideLevelPanel(); });

  Panel confirm =
      panel(ui, layers, "OwnDelete", 240, LString::DELETE_LEVEL, {kQuestionWidth, kTitleHeight});
  p.confirmDelete = &confirm.root;
  yes_or_no(
      ui, confirm.box, [&own] { own.ConfirmDelete(); }, [&own] { own.CancelDelete(); });

  // The title comes with each message: what was refused, or what was done.
  Panel message = panel(ui, layers, "OwnMessage", 280, "");
  p.message = &message.root;
  p.messageTitle = &ui.label(message.box, "Title",
                             Place::at({0.5f, 1.0f}, {kTitleWidth, kTitleHeight}, {0, -14}), "",
                             {.size = 32.0f, .bold = true});
  p.messageTitle->heading = true;
  p.messageText = &ui.label(message.box, "Message", Place::at({0.5f, 0}, {350, 150}, {0, 24}), "",
                            {.size = 22.0f});
  p.messageText->balanced = true;
  for (engine::Text* text : {p.messageTitle, p.messageText}) {
    text->scene_object().add_component<game::ThemedText>();
  }
  close_button(ui, message.box, [&own] { own.HideMessage(); });

  // A shared link's code and what to do with it; its texture is the code's, drawn as it is (dark
  // on light in every theme). A long link makes a code of some 150 modules, which a phone's camera
  // reads from a screen at 3 pixels a module or more: the code takes what room the screen gives.
  // Tall, the title over the code over the line; wide, the code beside the words; on a short
  // window the code as high as the window, over the top bar's left and clear of its buttons.
  Panel share = panel(ui, layers, "OwnShare", 640, "");
  p.share = &share.root;
  BoxWays scanned(share.box,
                  {Place::at(kMiddle, {500, 740}), Place::at(kMiddle, {900, 560}),
                   Place::at(kMiddle, {410, 640}),
                   Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {920, 660}, {16, kTopBarHeight / 2}}});
  p.shareTitle = &ui.label(share.box, "Title", {}, "", {.size = 34.0f, .bold = true});
  p.shareTitle->heading = true;
  scanned.put(p.shareTitle->scene_object(), {kTitleWidth, kTitleHeight},
              {{0, 642}, {270, 300}, {0, 542}, {333, 330}});
  p.shareCode = &ui.image(share.box, "Code", {}, "");
  const auto left = [](float side, float inset) {
    return Place::at({0, 0.5f}, {side, side}, {inset, 0});
  };
  scanned.put_each(p.shareCode->scene_object(),
                   {Place::at({0.5f, 0}, {480, 480}, {0, 124}), left(520, 20),
                    Place::at({0.5f, 0}, {392, 392}, {0, 116}), left(646, 10)});
  engine::Text& scan = ui.localized(share.box, "Scan", {}, LString::SCAN_TO_PLAY, {.size = 22.0f},
                                    game::CASE_TYPE::UNFORMATTED);
  scan.balanced = true;
  scanned.put_each(
      scan.scene_object(),
      {Place::at({0.5f, 0}, {400, 88}, {0, 24}), Place::at({0.5f, 0}, {320, 110}, {270, 160}),
       Place::at({0.5f, 0}, {380, 84}, {0, 20}), Place::at({0.5f, 0}, {240, 140}, {333, 150})});
  for (engine::Text* text : {p.shareTitle, &scan}) {
    text->scene_object().add_component<game::ThemedText>();
  }
  close_button(ui, share.box, [&own] { own.HideShare(); });

  // Where the next level's button stands for the levels of the menu.
  p.btnKeep = &text_button(ui, layout, "Keep", kBesideMenu.above, LString::KEEP, [&own] {
                 own.KeepLinkedLevel();
               }).scene_object();
  p.btnKeep->set_active(false);
  picture_area_->parts.push_back({p.btnKeep->get_component<engine::RectTransform>(),
                                  kBesideMenu.above, kBesideMenu.beside, true});
}

}  // namespace shardsight::scene
