// The level menu's list: layout, keys, the visible band, scroll restore and the reset event.
#include "MenuScene.hpp"
#include "game/catalogue/Managers.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace shardsight;
using game::MenuScrollView;
using test::MenuScene;
using test::MenuTest;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::string> Keys(const auto& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

std::string LevelKey(int idInGroup, bool premium) {
  return "b" + std::to_string(idInGroup) + (premium ? "p" : "");
}

// The band's limits as the menu computes them.
float Low() {
  return static_cast<float>(engine::screen().height) * -0.3f;
}
float High() {
  return static_cast<float>(engine::screen().height) * 1.3f;
}

}  // namespace

TEST_F(MenuTest, WorkedLayoutPlacesEveryPackAndSeparator) {
  MenuScene& menu = Build(3, 2);  // F0 P0 F1 F2 P1
  menu.FirstFrame();
  menu.menu->ResetMenuItems();

  struct Pack {
    bool premium;
    int id;
    const char* separator;  // nullptr: none
    float separatorOffset;
    float firstRow;
  };
  const Pack packs[] = {{false, 0, nullptr, 0, 250},
                        {true, 0, nullptr, 0, 1720},
                        {false, 1, "s1", 3190, 3250},
                        {false, 2, "s2", 4720, 4780},
                        {true, 1, "s1p", 6250, 6310}};
  std::set<std::string> expected;
  for (const Pack& pack : packs) {
    if (pack.separator) {
      expected.insert(pack.separator);
      const auto& record = menu.menu->uninstantiatedMenuItems.at(pack.separator);
      EXPECT_EQ(record.position, (engine::Vec3{0, -pack.separatorOffset, 0})) << pack.separator;
      EXPECT_EQ(record.height, 60.0f) << pack.separator;
    }
    for (int i = 0; i < 12; ++i) {
      const std::string key = LevelKey(pack.id * 12 + i, pack.premium);
      expected.insert(key);
      const auto& record = menu.menu->uninstantiatedMenuItems.at(key);
      const float x = i % 2 == 1 ? 107.0f : -107.0f;
      const float offset = pack.firstRow + static_cast<float>(i / 2) * 245.0f;
      EXPECT_EQ(record.position, (engine::Vec3{x, -offset, 0})) << key;
      EXPECT_EQ(record.height, 245.0f) << key;
    }
  }
  // The own pack comes last under its header, its "+" first: one row while nothing is kept.
  expected.insert("so");
  EXPECT_EQ(menu.menu->uninstantiatedMenuItems.at("so").position, (engine::Vec3{0, -7780, 0}));
  expected.insert("add");
  EXPECT_EQ(menu.menu->uninstantiatedMenuItems.at("add").position, (engine::Vec3{-107, -7840, 0}));
  EXPECT_THAT(Keys(menu.menu->uninstantiatedMenuItems), ElementsAreArray(expected));
  EXPECT_EQ(menu.content->size_delta(), (engine::Vec2{0, 8085}));
  // Laying out creates nothing.
  EXPECT_TRUE(menu.menu->menuItems.empty());
  EXPECT_EQ(menu.ObjectsUnderContent(), 0u);
}

TEST_F(MenuTest, FirstFreePackRowsStepByTheRowPitch) {
  MenuScene& menu = Build(1, 0);
  menu.FirstFrame();
  menu.menu->ResetMenuItems();
  const float rowOffsets[] = {250, 495, 740, 985, 1230, 1475};
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 2; ++column) {
      const std::string key = LevelKey(row * 2 + column, false);
      EXPECT_EQ(menu.menu->uninstantiatedMenuItems.at(key).position.y, -rowOffsets[row]) << key;
    }
  }
  // The last level: odd, so in the right-hand column, on row 5.
  EXPECT_EQ(menu.menu->uninstantiatedMenuItems.at("b11").position, (engine::Vec3{107, -1475, 0}));
  // And the own pack's header and "+".
  EXPECT_EQ(menu.menu->uninstantiatedMenuItems.size(), 14u);
  EXPECT_EQ(menu.content->size_delta().y, 2025.0f);
}

// A wider screen holds more columns of the phone's buttons (a dp per unit at the most: these
// screens at 160 dpi are as many units wide as pixels); the grid is centred, and every pack's
// header runs across it.
TEST_F(MenuTest, WiderScreensTakeAsManyColumnsAsFitWithTheHeadersAcross) {
  struct Case {
    int width, height;
    int columns;
  };
  for (const Case c : {Case{450, 800, 2}, Case{540, 960, 2}, Case{800, 1280, 3}, Case{1280, 800, 5},
                       Case{1920, 1080, 8}, Case{3840, 2160, 12}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    screen = {c.width, c.height, 160.0f};
    MenuScene& menu = Build(2, 0);
    menu.Start();
    auto position = [&menu](const std::string& key) {
      const auto pending = menu.menu->uninstantiatedMenuItems.find(key);
      return pending != menu.menu->uninstantiatedMenuItems.end()
                 ? pending->second.position
                 : menu.menu->menuItems.at(key)->local_position();
    };
    std::set<float> columns;
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < 12; ++i) {
      const engine::Vec3 at = position(LevelKey(i, false));
      columns.insert(at.x);
      left = std::min(left, at.x - 100.0f);
      right = std::max(right, at.x + 100.0f);
      // Row by row, left to right.
      EXPECT_EQ(at.y, -(250.0f + static_cast<float>(i / c.columns) * 245.0f)) << i;
    }
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(c.columns));
    EXPECT_NEAR(left + right, 0.0f, 1e-3f) << "the grid is not centred";
    EXPECT_GE(left, -menu.content->rect().width / 2 + 18.0f - 1e-3f) << "the grid runs off";
    // The second pack's rows follow the first's whole rows, under its header.
    const int rows = (12 + c.columns - 1) / c.columns;
    EXPECT_EQ(position("s1").y, -(250.0f + static_cast<float>(rows) * 245.0f));
    menu.Reveal("s1");
    EXPECT_NEAR(menu.menu->menuItems.at("s1")->rect().width, right - left, 1e-3f);
  }
}

TEST_F(MenuTest, ContentHeightCountsPacksAndTheirSeparators) {
  struct Case {
    int free;
    int premium;
    float height;  // 250 + 60 × packs with id ≠ 0 + 1470 × packs + 305 for the empty own pack
  };
  for (const Case c : {Case{1, 0, 2025}, Case{3, 2, 8085}, Case{6, 2, 12675}}) {
    MenuScene& menu = Build(c.free, c.premium);
    menu.FirstFrame();
    menu.menu->ResetMenuItems();
    EXPECT_EQ(menu.content->size_delta().y, c.height) << c.free << " free, " << c.premium;
  }
}

TEST(MenuKeys, NameLevelsByTheirNumberInTheGroupAndSeparatorsByPack) {
  struct Case {
    int packId;
    int idInPack;
    bool premium;
    const char* key;
  };
  for (const Case c : {Case{1, 0, false, "b12"}, Case{0, 11, false, "b11"},
                       Case{2, 4, true, "b28p"}, Case{0, 0, true, "b0p"}}) {
    const game::LevelData level{.packId = c.packId, .idInPack = c.idInPack, .isPremium = c.premium};
    EXPECT_EQ(MenuScrollView::GetLevelKey(level), c.key);
  }
  game::FreePackData free("free");
  free.Init(2);
  game::PremiumPackData premium("premium");
  premium.Init(1);
  EXPECT_EQ(MenuScrollView::GetSeparatorKey(free), "s2");
  EXPECT_EQ(MenuScrollView::GetSeparatorKey(premium), "s1p");
}

TEST_F(MenuTest, StartUpCreatesAndShowsOnlyWhatIsNearTheScreen) {
  MenuScene& menu = Build(3, 2);
  menu.Start();
  // One pixel per content unit, the content's top at the viewport's top under the 104-unit bar:
  // an item is near the screen while its top lies less than 1.3 screens below the screen's top.
  std::vector<std::string> near;
  for (const auto& [key, record] : menu.menu->uninstantiatedMenuItems) {
    EXPECT_LE(menu.PixelY(record.position.y), Low() + 0.01f) << key;
  }
  for (const auto& [key, item] : menu.menu->menuItems) {
    near.push_back(key);
    EXPECT_TRUE(menu.Shown(key)) << key;
    EXPECT_GT(menu.PixelY(item->local_position().y), Low()) << key;
  }
  EXPECT_EQ(near, (std::vector<std::string>{"b0", "b1", "b2", "b3", "b4", "b5"}));
  EXPECT_EQ(menu.ObjectsUnderContent(), 6u);
  // The first row starts 250 units under the content's top: 800 - 104 - 250.
  EXPECT_NEAR(menu.PixelY(menu.menu->menuItems.at("b0")->world_corners()[1]), 446.0f, 0.01f);
}

TEST_F(MenuTest, AnItemTouchingABandLimitExactlyIsNotCreated) {
  struct Case {
    const char* key;
    bool atTop;   // else the bottom edge meets the upper limit
    bool inside;  // moved to the nearest position that projects inside the band
  };
  const Case cases[] = {{"top at the lower limit", true, false},
                        {"top just above the lower limit", true, true},
                        {"bottom at the upper limit", false, false},
                        {"bottom just below the upper limit", false, true}};
  for (const Case& c : cases) {
    MenuScene& menu = Build(0, 0);
    menu.Start();
    // Floats are finest near zero: the camera is moved so that the limit lies at world y 0, and
    // the content so that the limit lies at its own top, so that some position projects
    // exactly onto the limit.
    const float limit = c.atTop ? Low() : High();
    const float viewportTop = menu.ViewportTopY();
    const float limitInClip = limit / MenuScene::height * 2.0f - 1.0f;
    menu.camera->transform().set_local_position(
        {0.0f, -limitInClip * menu.camera->orthographic_size(), -10.0f});
    menu.canvas->fit_to(*menu.camera);
    menu.content->set_anchored_position({0, limit - viewportTop});
    const std::function<float(float)> top = [&](float y) { return menu.PixelY(y); };
    const std::function<float(float)> bottom = [&](float y) {
      return menu.PixelY(
          MenuScrollView::UninstantiatedMenuItem{{}, {0, y, 0}, 245}.bottomPosition().y);
    };
    const std::function<float(float)> projected = c.atTop ? top : bottom;
    const float near = c.atTop ? 0.0f : 245.0f;
    const auto first = [&](auto holds) { return test::FirstWhere(holds, near - 10, near + 10); };
    const float exact = first([&](float v) { return projected(v) >= limit; });
    ASSERT_EQ(projected(exact), limit) << c.key << ": no position projects exactly onto it";
    float y = exact;
    if (c.inside) {
      y = c.atTop ? first([&](float v) { return projected(v) > limit; })
                  : std::nextafter(exact, -std::numeric_limits<float>::infinity());
    }

    int made = 0;
    auto factory = [&] {
      ++made;
      engine::SceneObject& object = menu.scene.create_object("item", &menu.content->scene_object());
      return &test::AddItemRect(object, {200, 245});
    };
    menu.menu->PrepareOrUpdateMenuItem(c.key, factory, {0, y, 0}, 245);
    menu.menu->RecalculateVisibleMenuItems();
    EXPECT_EQ(menu.Created(c.key), c.inside) << c.key;
    EXPECT_EQ(menu.Pending(c.key), !c.inside) << c.key;
    EXPECT_EQ(made, c.inside ? 1 : 0) << c.key;
  }
}

TEST_F(MenuTest, AnItemStraddlingABandLimitCountsAsInside) {
  MenuScene& menu = Build(1, 0);
  menu.Start();
  struct Case {
    float offset;  // of the content at the viewport's top
    const char* inside;
    const char* outside;
  };
  // The limits lie 240 px beyond the screen's edges, and the viewport's top 104 px under the
  // screen's. At offset 124 b6's top is 75 px above the lower limit and its bottom below it,
  // while b8 lies wholly below; at offset 904 b2's bottom is below the upper limit and its top
  // above it, while b0 lies wholly above.
  const Case cases[] = {{124, "b6", "b8"}, {904, "b2", "b0"}};
  for (const Case& c : cases) {
    menu.ShowOffset(c.offset);
    EXPECT_TRUE(menu.Shown(c.inside)) << c.offset;
    EXPECT_FALSE(menu.Created(c.outside) && menu.Shown(c.outside)) << c.offset;
  }
}

TEST_F(MenuTest, ItemScrolledOutIsHiddenAndShownAgainWithoutANewObject) {
  MenuScene& menu = Build(3, 2);
  menu.Start();
  engine::RectTransform* first = menu.menu->menuItems.at("b0");
  game::LevelBtn* button = &menu.Button("b0");

  menu.ShowOffset(3000);
  EXPECT_FALSE(menu.Shown("b0"));
  EXPECT_TRUE(menu.Shown("b12"));  // F1's first row, 250 below the viewport's top
  const std::size_t objects = menu.ObjectsUnderContent();
  EXPECT_EQ(objects, menu.menu->menuItems.size());

  menu.ShowOffset(0);
  EXPECT_TRUE(menu.Shown("b0"));
  EXPECT_FALSE(menu.Shown("b12"));
  EXPECT_EQ(menu.menu->menuItems.at("b0"), first);
  EXPECT_EQ(&menu.Button("b0"), button);
  EXPECT_EQ(menu.ObjectsUnderContent(), objects);
  for (std::size_t i = 0; i < menu.ObjectsUnderContent(); ++i) {
    EXPECT_FALSE(menu.content->scene_object().child(i).destroy_pending());
  }
}

TEST_F(MenuTest, LayingOutAgainMovesCreatedItemsAndCreatesNothing) {
  MenuScene& menu = Build(3, 2);
  menu.Start();
  std::map<std::string, engine::RectTransform*> created = menu.menu->menuItems;
  const std::vector<std::string> pending = Keys(menu.menu->uninstantiatedMenuItems);
  created.at("b0")->set_local_position({40, 40, 0});
  menu.menu->uninstantiatedMenuItems.at("b30").position = {0, 0, 0};

  MenuScrollView::RaiseResetMenuEvent();
  menu.Frames(1);

  EXPECT_EQ(menu.menu->menuItems, created);
  EXPECT_EQ(Keys(menu.menu->uninstantiatedMenuItems), pending);
  EXPECT_EQ(created.at("b0")->local_position(), (engine::Vec3{-107, -250, 0}));
  // F2's seventh level: row 3 of the pack that starts at 4780.
  EXPECT_EQ(menu.menu->uninstantiatedMenuItems.at("b30").position,
            (engine::Vec3{-107, -(4780 + 3 * 245), 0}));
  EXPECT_EQ(menu.content->size_delta().y, 8085.0f);
  EXPECT_EQ(menu.ObjectsUnderContent(), created.size());
}

TEST_F(MenuTest, ScrollRestoreCreatesTheLastLevelAndCentresIt) {
  MenuScene& menu = Build(3, 2);
  menu.player->LastLevelKey.Value("b5");
  menu.FirstFrame();
  menu.menu->ResetMenuItems();
  menu.menu->ResetMenuScrollPosition();

  EXPECT_EQ(Keys(menu.menu->menuItems), std::vector<std::string>{"b5"});
  EXPECT_FALSE(menu.Shown("b5"));  // until the visibility pass
  const float position = menu.view->vertical_normalized_position();
  EXPECT_GT(position, 0.0f);
  EXPECT_LT(position, 1.0f);
  const auto corners = menu.menu->menuItems.at("b5")->world_corners();
  const float centre = (menu.PixelY(corners[0]) + menu.PixelY(corners[1])) * 0.5f;
  EXPECT_NEAR(centre, menu.ViewportTopY() * 0.5f, 0.05f);  // the viewport's middle

  menu.menu->RecalculateVisibleMenuItems();
  EXPECT_TRUE(menu.Shown("b5"));
  EXPECT_EQ(menu.ObjectsUnderContent(), menu.menu->menuItems.size());
}

TEST_F(MenuTest, ScrollRestoreStopsAtTheListsEnds) {
  struct Case {
    const char* key;
    float position;
  };
  // On a tall screen the first row's middle lies above the viewport's; the own pack's "+" is the
  // last row of the list.
  screen.height = 1000;
  for (const Case c : {Case{"b0", 1.0f}, Case{"b1", 1.0f}, Case{"add", 0.0f}}) {
    MenuScene& menu = Build(3, 2);
    menu.player->LastLevelKey.Value(c.key);
    menu.Start();
    EXPECT_NEAR(menu.view->vertical_normalized_position(), c.position, 1e-6f) << c.key;
    EXPECT_TRUE(menu.Shown(c.key)) << c.key;
  }
}

TEST_F(MenuTest, ScrollRestoreLeavesTheListAloneWithoutAKnownKey) {
  for (const char* key : {"", "b36", "b0x", "level"}) {
    MenuScene& menu = Build(3, 2);
    menu.player->LastLevelKey.Value(key);
    menu.FirstFrame();
    menu.menu->ResetMenuItems();
    menu.view->set_vertical_normalized_position(0.5f);
    const engine::Vec2 before = menu.content->anchored_position();
    menu.menu->ResetMenuScrollPosition();
    EXPECT_EQ(menu.content->anchored_position(), before) << '"' << key << '"';
    EXPECT_EQ(menu.ObjectsUnderContent(), 0u) << '"' << key << '"';
  }
}

TEST_F(MenuTest, AskedWhileHiddenTheMenuMakesNothingAndCatchesUpAsItShows) {
  MenuScene& menu = Build(3, 2);
  menu.Start();
  const std::size_t made = menu.ObjectsUnderContent();
  ASSERT_FALSE(menu.Created("b30"));
  menu.HideMenu();
  menu.player->LastLevelKey.Value("b30");
  menu.menu->ResetMenuScrollPosition();
  menu.menu->RecalculateVisibleMenuItems();
  EXPECT_EQ(menu.ObjectsUnderContent(), made);
  EXPECT_TRUE(menu.Pending("b30"));

  menu.ShowMenu();
  ASSERT_TRUE(menu.Created("b30"));
  EXPECT_TRUE(menu.Shown("b30"));
  EXPECT_NE(menu.Button("b30").uiRect, nullptr) << "made whole";
  const auto corners = menu.menu->menuItems.at("b30")->world_corners();
  const float centre = (menu.PixelY(corners[0]) + menu.PixelY(corners[1])) * 0.5f;
  EXPECT_NEAR(centre, menu.ViewportTopY() * 0.5f, 0.05f);
  EXPECT_FALSE(menu.Shown("b0")) << "scrolled away from the top";
}

TEST_F(MenuTest, StartedLevelIsStoredUnderTheKeyTheRestoreFinds) {
  struct Case {
    bool premium;
    int pack;
    int idInPack;
    const char* key;
  };
  for (const Case c : {Case{false, 1, 1, "b13"}, Case{true, 1, 3, "b15p"}}) {
    MenuScene& menu = Build(3, 2);
    menu.Start();
    const game::LevelData& level =
        c.premium ? menu.PremiumLevel(c.pack, c.idInPack) : menu.FreeLevel(c.pack, c.idInPack);
    menu.menu->SetLastLevel(level);
    EXPECT_EQ(engine::preferences().get_string("lastLevelKey", "?"), c.key);

    menu.menu->ResetMenuScrollPosition();
    EXPECT_EQ(menu.Button(c.key).level, &level) << c.key;
  }
}

TEST_F(MenuTest, ResetEventReachesEveryLiveMenuAndNoneAfterItsScene) {
  {
    MenuScene& menu = Build(1, 0);
    menu.FirstFrame();
    EXPECT_TRUE(menu.menu->uninstantiatedMenuItems.empty());
    MenuScrollView::RaiseResetMenuEvent();
    EXPECT_EQ(menu.menu->uninstantiatedMenuItems.size(), 14u);
  }
  scene.reset();
  EXPECT_TRUE(MenuScrollView::OnResetMenu.empty());
  MenuScrollView::RaiseResetMenuEvent();  // nobody listens: nothing happens
}

TEST_F(MenuTest, HidingTheMenuLetsItsItemsStopListening) {
  struct Case {
    bool managersUp;
    const char* what;
  };
  for (const Case c : {Case{true, "during play"}, Case{false, "while the scene is torn down"}}) {
    MenuScene& menu = Build(2, 1);
    menu.Start();
    menu.Reveal("s1");
    game::PlayerManager& player = *menu.player;
    const std::size_t listening = player.OnLevelStatusesChanged.size();
    ASSERT_GT(listening, 0u);
    ASSERT_GT(player.ThemeIndex.OnChanged.size(), 0u);

    game::Managers::managersObject().set_active(c.managersUp);
    menu.HideMenu();
    EXPECT_EQ(player.OnLevelStatusesChanged.size(), c.managersUp ? 0u : listening) << c.what;
    EXPECT_EQ(player.OnLevelsWithAdsChanged.empty(), c.managersUp) << c.what;
  }
}

TEST_F(MenuTest, DestroyingTheSceneWithTheMenuShownLogsNothing) {
  test::LogCatcher log;
  MenuScene& menu = Build(2, 1);
  menu.Start();
  menu.Reveal("s1");
  menu.Frames(3);
  ASSERT_TRUE(log.lines.empty()) << log.lines.front();
  scene.reset();
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}
