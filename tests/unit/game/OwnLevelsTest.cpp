// The player's own levels on the game's scene: a picture handed in is previewed and kept, and its
// button's panel shares, exports and deletes it; refused input says why in the player's language.
#include "GameScreenScene.hpp"
#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/Services.hpp"
#include "engine/ui/Button.hpp"
#include "game/catalogue/OwnPackData.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/own/OwnLevels.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight;
using game::LString;

namespace {

// A photo: a red disc on a blue ground, opaque everywhere.
maker::Image Photo() {
  maker::Image picture(96, 96);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const bool disc = (x - 48) * (x - 48) + (y - 48) * (y - 48) < 30 * 30;
      picture.at(x, y) =
          disc ? maker::Rgba{0.9f, 0.1f, 0.1f, 1.0f} : maker::Rgba{0.1f, 0.2f, 0.8f, 1.0f};
    }
  }
  return picture;
}

// The button of that name anywhere under `root`.
engine::Button* FindButton(const engine::SceneObject& root, std::string_view name) {
  for (std::size_t i = 0; i < root.child_count(); ++i) {
    engine::SceneObject& child = root.child(i);
    if (child.name() == name) {
      if (auto* button = child.get_component<engine::Button>()) return button;
    }
    if (engine::Button* found = FindButton(child, name)) return found;
  }
  return nullptr;
}

class OwnLevelsTest : public test::GameScreenTest {
 protected:
  void Equip(engine::Platform& described) override {
    described.share_link = [this](const std::string& link, const std::string& app_link) {
      sharedLinks.push_back(link);
      appLinks.push_back(app_link);
      return engine::LinkShared::Copied;
    };
    described.export_file = [this](const std::string& name,
                                   const std::vector<std::uint8_t>& bytes) {
      if (exportFails) throw std::runtime_error("the disk is full");
      exported.emplace_back(name, bytes);
      return "/home/player/" + name;
    };
  }

  game::OwnLevels& Own() const {
    return *controller->scene_object().get_component<game::OwnLevels>();
  }

  // Taps the button in the panel, as the player would.
  static void Tap(const engine::SceneObject& panel, std::string_view name) {
    engine::Button* button = FindButton(panel, name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->scene_object().active_in_hierarchy()) << name;
    button->click();
  }

  // Hands the photo in and keeps it; the key of the level kept.
  std::string KeepPhoto() {
    engine::services().deliver_picture({.picture = Photo(), .name = "disc.png"});
    EXPECT_TRUE(Shown(*Own().panels.preview));
    Tap(*Own().panels.preview, "Keep");
    const std::vector<std::string> keys = engine::own_level_storage().keys();
    return keys.empty() ? std::string() : keys.back();
  }

  std::string Message() const { return Own().panels.messageText->text(); }
  static std::string Text(std::string_view id) {
    return game::LocalizationManager::i().GetText(id);
  }

  std::vector<std::string> sharedLinks;
  std::vector<std::string> appLinks;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> exported;
  bool exportFails = false;
};

}  // namespace

TEST_F(OwnLevelsTest, AKeptPictureIsAButtonOfTheOwnPackThatTheMenuScrollsTo) {
  Start();
  const std::string key = KeepPhoto();
  ASSERT_FALSE(key.empty());
  EXPECT_FALSE(Shown(*Own().panels.preview));
  EXPECT_NE(levels->FindOwnLevel(key), nullptr);
  EXPECT_EQ(player->LastLevelKey.Value(), key);
  // The own pack is the end of the list: its new button was created and shown there.
  ASSERT_TRUE(menu->menuItems.contains(key));
  EXPECT_TRUE(Shown(menu->menuItems.at(key)->scene_object()));
}

TEST_F(OwnLevelsTest, ShareGivesTheLinkOfTheKeptLevelAndExportItsLevelFile) {
  Start();
  const std::string key = KeepPhoto();
  Own().ShowLevelPanel(*levels->FindOwnLevel(key));

  Tap(*Own().panels.level, "Share");
  ASSERT_EQ(sharedLinks.size(), 1u);
  // The link carries the very level kept: its key is made of the mesh.
  EXPECT_EQ(maker::own_level_key(maker::decode_level_link(sharedLinks[0])), key);
  // And beside it the form the installed game opens, of the same level.
  ASSERT_EQ(appLinks.size(), 1u);
  EXPECT_TRUE(appLinks[0].starts_with("web+shardsight:level=")) << appLinks[0];
  EXPECT_EQ(maker::own_level_key(maker::decode_level_link(appLinks[0])), key);
  EXPECT_EQ(Own().panels.messageTitle->text(), Text(LString::LINK_COPIED));
  Own().HideMessage();

  Tap(*Own().panels.level, "Export");
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0].first, key + ".glb");
  EXPECT_EQ(engine::load_level_template(exported[0].second, key).fault, "");
  EXPECT_EQ(Own().panels.messageTitle->text(), Text(LString::EXPORTED));
  EXPECT_EQ(Message(), "/home/player/" + key + ".glb");

  exportFails = true;
  Tap(*Own().panels.level, "Export");
  EXPECT_EQ(Message(), Text(LString::NOT_EXPORTED));
  EXPECT_EQ(engine::own_level_storage().keys(), std::vector<std::string>{key});
}

TEST_F(OwnLevelsTest, DeleteAsksFirstAndOnlyYesDeletes) {
  Start();
  const std::string key = KeepPhoto();
  Own().ShowLevelPanel(*levels->FindOwnLevel(key));

  Tap(*Own().panels.level, "Delete");
  EXPECT_TRUE(Shown(*Own().panels.confirmDelete));
  Tap(*Own().panels.confirmDelete, "No");
  EXPECT_FALSE(Shown(*Own().panels.confirmDelete));
  EXPECT_TRUE(Shown(*Own().panels.level));
  EXPECT_NE(levels->FindOwnLevel(key), nullptr);

  Tap(*Own().panels.level, "Delete");
  Tap(*Own().panels.confirmDelete, "Yes");
  EXPECT_FALSE(Shown(*Own().panels.confirmDelete));
  EXPECT_FALSE(Shown(*Own().panels.level));
  EXPECT_EQ(levels->FindOwnLevel(key), nullptr);
  EXPECT_TRUE(engine::own_level_storage().keys().empty());
  EXPECT_FALSE(menu->menuItems.contains(key));
}

TEST_F(OwnLevelsTest, RefusedInputSaysWhyInThePlayersLanguageAndKeepsNothing) {
  struct Case {
    const char* what;
    std::function<void()> handIn;
    std::string_view reason;
  };
  const Case cases[] = {
      {"not a picture",
       [] {
         engine::services().deliver_picture(
             {.error = "not a PNG or JPEG picture", .name = "a.txt"});
       },
       LString::NOT_A_PICTURE},
      {"an empty picture",
       [] {
         engine::services().deliver_picture({.picture = maker::Image(64, 64), .name = "clear.png"});
       },
       LString::NOTHING_IN_PICTURE},
      {"a damaged link", [] { engine::services().deliver_level_link("#level=AAAA"); },
       LString::NOT_A_LEVEL_LINK},
  };
  for (const char* language : {"English", "German"}) {
    Start();
    game::LocalizationManager::i().init(language);
    const std::string kept = KeepPhoto();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(language) + ", " + c.what);
      Own().HideMessage();
      c.handIn();
      ASSERT_TRUE(Shown(*Own().panels.message));
      EXPECT_EQ(Own().panels.messageTitle->text(), Text(LString::CANNOT_OPEN));
      EXPECT_EQ(Message(), Text(c.reason));
      EXPECT_NE(Message(), "");
      EXPECT_EQ(engine::own_level_storage().keys(), std::vector<std::string>{kept});
    }
    engine::own_level_storage().remove(kept);
  }
}
