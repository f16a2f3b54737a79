// The game by keyboard and gamepad: the arrows and the stick turn a level as a drag does, the
// focus walks the menu and presses a level, and the back key or a pad's B closes every panel.
#include "GameScreenScene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiFocus.hpp"
#include "game/own/OwnLevels.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace shardsight;
using engine::Key;
using engine::PadButton;
using engine::Quat;
using engine::Vec3;
using test::GameScreenTest;

namespace {

// Well away from the solution about x, so that no turn about y can solve the level.
const Quat kAway = engine::euler_to_rotation({220, 0, 180});

class KeysAndPad : public GameScreenTest {
 protected:
  void TearDown() override {
    engine::input().release_keys();
    GameScreenTest::TearDown();
  }

  engine::UiFocus& Focus() const { return game->focus(); }
  // The name of what the ring shows on: a menu item's key, else its object's name; "" for none.
  std::string Ringed() const {
    const engine::Button* ringed = Focus().ringed();
    if (!ringed) return "";
    for (const auto& [key, item] : menu->menuItems) {
      if (&item->scene_object() == &ringed->scene_object()) return key;
    }
    return ringed->scene_object().name();
  }
  void Tap(Key key) {
    Frame([key] { engine::input().key_tap(key); });
  }
  void TapPad(PadButton button) {
    Frame([button] {
      engine::input().pad_button(button, true);
      engine::input().pad_button(button, false);
    });
  }
  engine::Transform& LevelTransform() const { return controller->polyImage->transform(); }
};

}  // namespace

TEST_F(KeysAndPad, HeldArrowsAndTheStickTurnALevelAsASteadyDragAndMoveNoFocus) {
  Start();
  Play(Free(0, 3));
  Tap(Key::Tab);
  const std::string focused = Ringed();
  ASSERT_NE(focused, "");

  struct Case {
    const char* what;
    std::function<void()> hold, release;
    Vec3 step;  // the turn of one frame about x and y
  };
  const float step = game::Drag::kSteerRate * delta;
  const Case cases[] = {
      {"right",
       [] { engine::input().key_down(Key::Right); },
       [] { engine::input().key_up(Key::Right); },
       {0, -step, 0}},
      {"up",
       [] { engine::input().key_down(Key::Up); },
       [] { engine::input().key_up(Key::Up); },
       {step, 0, 0}},
      {"the stick to the left",
       [] {
         engine::input().set_stick({-1, 0});
       },
       [] {
         engine::input().set_stick({0, 0});
       },
       {0, step, 0}},
      {"the d-pad down",
       [] { engine::input().pad_button(PadButton::DpadDown, true); },
       [] { engine::input().pad_button(PadButton::DpadDown, false); },
       {-step, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelTransform().set_rotation(kAway);
    controller->drag.StopCoasting();
    Frame(c.hold);
    Frame();
    Frame();
    EXPECT_LT(engine::angle_between(LevelTransform().rotation(),
                                    Turned(kAway, std::vector<Vec3>(3, c.step))),
              1e-3f);
    EXPECT_EQ(Ringed(), focused) << "the arrows turn the level, not the focus";
    // Let go, it coasts on as a released drag does.
    Frame(c.release);
    EXPECT_GT(engine::angle_between(LevelTransform().rotation(),
                                    Turned(kAway, std::vector<Vec3>(3, c.step))),
              1e-3f);
    for (int i = 0; i < 400; ++i) Frame();
  }
}

TEST_F(KeysAndPad, AFingerOnTheScreenHoldsTheLevelWhatTheKeysSay) {
  Start();
  Play(Free(0, 3));
  LevelTransform().set_rotation(kAway);
  Frame([] {
    Press(500, 900);
    engine::input().key_down(Key::Right);
  });
  Frame();
  EXPECT_LT(engine::angle_between(LevelTransform().rotation(), kAway), 1e-4f);
}

TEST_F(KeysAndPad, TheMenuIsWalkedInReadingOrderAndEnterPlaysTheFocusedLevel) {
  Start();
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    Tap(Key::Tab);
    order.push_back(Ringed());
  }
  // The bar's buttons, then the grid row by row.
  EXPECT_EQ(order, (std::vector<std::string>{"Sounds", "Settings", "b0", "b1", "b2"}));
  Tap(Key::ShiftTab);
  EXPECT_EQ(Ringed(), "b1");
  Tap(Key::Left);
  EXPECT_EQ(Ringed(), "b0");
  Tap(Key::Down);
  EXPECT_EQ(Ringed(), "b2");
  Tap(Key::Right);
  EXPECT_EQ(Ringed(), "b3");
  Tap(Key::Up);
  EXPECT_EQ(Ringed(), "b1");

  Tap(Key::Enter);
  EXPECT_EQ(controller->currentLevel, &Free(0, 1));
  ASSERT_TRUE(RunUntil([this] { return Playable(); }));
  EXPECT_EQ(Ringed(), "") << "the menu's focus left with it";
}

TEST_F(KeysAndPad, APadWalksTheMenuWithItsDpadAndPressesWithA) {
  Start();
  // A pad has no Tab: its d-pad brings the focus in from the edge it points away from.
  TapPad(PadButton::DpadDown);
  EXPECT_TRUE(Ringed() == "Sounds" || Ringed() == "Settings") << Ringed();
  // The bar's buttons are at the right: the grid's right column is nearest below them.
  TapPad(PadButton::DpadDown);
  EXPECT_EQ(Ringed(), "b1");
  TapPad(PadButton::DpadDown);
  EXPECT_EQ(Ringed(), "b3");
  TapPad(PadButton::DpadLeft);
  EXPECT_EQ(Ringed(), "b2");
  TapPad(PadButton::A);
  EXPECT_EQ(controller->currentLevel, &Free(0, 2));
}

TEST_F(KeysAndPad, TheBackKeyAndAPadsBCloseEveryPanelAndNothingElse) {
  const auto own = [this] {
    return &controller->scene_object().get_component<game::OwnLevels>()->panels;
  };
  struct Case {
    const char* panel;
    std::function<engine::SceneObject*()> open;
  };
  const Case cases[] = {
      {"more stars",
       [this] {
         controller->ShowMoreStars(3, nullptr);
         return controller->panels.moreStars;
       }},
      {"cross promotion",
       [this] {
         controller->ShowCrossPromo();
         return controller->panels.crossPromo;
       }},
      {"settings",
       [this] {
         controller->ShowSettings();
         return controller->panels.settings;
       }},
      {"no internet",
       [this] {
         controller->ShowNoInternet();
         return controller->panels.noInternet;
       }},
      {"quit",
       [this] {
         controller->ShowQuit();
         return controller->panels.quit;
       }},
      {"rating",
       [this] {
         engine::SceneObject* rating = game->canvas().find_child("RateUs");
         rating->set_active(true);
         return rating;
       }},
      {"own preview",
       [own] {
         own()->preview->set_active(true);
         return own()->preview;
       }},
      {"own level",
       [own] {
         own()->level->set_active(true);
         return own()->level;
       }},
      {"own delete",
       [own] {
         own()->confirmDelete->set_active(true);
         return own()->confirmDelete;
       }},
      {"own message",
       [own] {
         own()->message->set_active(true);
         return own()->message;
       }},
  };
  Start();
  for (const bool pad : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string{c.panel} + (pad ? " by B" : " by Escape"));
      engine::SceneObject* panel = c.open();
      ASSERT_TRUE(Shown(*panel));
      Frame([pad] {
        if (pad) {
          engine::input().pad_button(PadButton::B, true);
          engine::input().pad_button(PadButton::B, false);
        } else {
          engine::input().key_back();
        }
      });
      EXPECT_FALSE(Shown(*panel));
      EXPECT_FALSE(Shown(*controller->panels.quit)) << "no quit question behind it";
      EXPECT_TRUE(Shown(*menuObject));
    }
  }

  // Over a level: the panel closes, and the level stays.
  Play(Free(0, 3));
  controller->ShowSettings();
  Tap(Key::Back);
  EXPECT_FALSE(Shown(*controller->panels.settings));
  EXPECT_NE(controller->polyImage, nullptr);
  EXPECT_FALSE(Shown(*menuObject));
  // With nothing open, back leaves the level as before.
  Tap(Key::Back);
  ASSERT_TRUE(BackOnMenu());
}
