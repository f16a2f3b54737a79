// The result's "next level" button: which level it opens, and that it opens it exactly as that
// level's button in the menu would.
#include "GameScreenScene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/progress/PlayerManager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

using namespace shardsight;
using test::GameScreenTest;

namespace {

class NextLevel : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    eventsLog.emplace(events);
  }
  // Plays the level to the end of its result.
  void Solve(const game::LevelData& level) {
    Play(level);
    SolveAfter(5.0f);
    ASSERT_TRUE(RunUntil([this] { return Shown(*controller->result.btnMenu); }));
  }
  // What a player sees, frame by frame, of a level's start: from the frame its intro starts,
  // under the fade that covers what was on the screen before (the menu, or a result), to the
  // frame the level can be played.
  using Look = std::tuple<float, bool, bool, bool, bool, std::string, bool, bool>;
  std::vector<Look> StartSeen(const std::function<void()>& start) {
    start();
    EXPECT_TRUE(RunUntil([this] { return controller->intro; }));
    std::vector<Look> seen;
    for (int i = 0; i < 400 && !Playable(); ++i) {
      const bool stars = Shown(*controller->hud.objResultStars);
      seen.emplace_back(Shown(Fade()) ? controller->fadeGroup->alpha : 0.0f, controller->intro,
                        controller->polyImage != nullptr, Shown(*controller->hud.btnBack), stars,
                        stars ? controller->hud.levelDurationText->text() : "",
                        Shown(*controller->result.btnMenu) || Shown(*controller->result.btnNext),
                        Shown(controller->result.resultText->scene_object()) || Shown(*menuObject));
      Frame();
    }
    return seen;
  }
  std::vector<std::string> Events() const {
    std::ifstream file(events);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  const std::string events = (files.path() / "events.jsonl").string();
};

}  // namespace

TEST_F(NextLevel, IsTheNextLevelOfTheMenuThatATapWouldStart) {
  struct Case {
    const char* what;
    bool premium;
    int pack, index;
    bool none;
    bool nextPremium;
    int nextPack, nextIndex;
  };
  // The menu's packs: the first free, the first premium, the second free (closed: its levels are
  // locked), three more premium, the player's own.
  const Case cases[] = {
      {"the next one in the pack", false, 0, 3, false, false, 0, 4},
      {"across to the next pack", false, 0, 11, false, true, 0, 0},
      {"past a closed pack", true, 0, 11, false, true, 1, 0},
      {"after the last pack's last level", true, 3, 11, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    const game::LevelData& played = c.premium ? Premium(c.pack, c.index) : Free(c.pack, c.index);
    Solve(played);
    if (c.none) {
      EXPECT_EQ(controller->NextLevel(), nullptr);
      EXPECT_FALSE(Shown(*controller->result.btnNext));
    } else {
      const game::LevelData& next =
          c.nextPremium ? Premium(c.nextPack, c.nextIndex) : Free(c.nextPack, c.nextIndex);
      EXPECT_EQ(controller->NextLevel(), &next);
      EXPECT_TRUE(Shown(*controller->result.btnNext));
    }
  }
}

TEST_F(NextLevel, OpensItExactlyAsItsButtonInTheMenuWould) {
  // From the menu: the level's button starts it.
  Start();
  const auto fromMenu = StartSeen([this] { controller->StartLevel(Free(0, 4)); });
  SolveAfter(5.0f);
  ASSERT_TRUE(RunUntil([this] { return Shown(*controller->result.btnMenu); }));
  const std::vector<std::string> menuEvents = Events();
  const std::string menuLastLevel = player->LastLevelKey.Value();

  // From the result of the level before it: the next level's button.
  std::filesystem::remove(events);
  eventsLog.emplace(events);
  engine::preferences().delete_key("levelData[4]");
  Start();
  Solve(Free(0, 3));
  std::filesystem::remove(events);
  eventsLog.emplace(events);
  const auto fromResult =
      StartSeen([this] { controller->result.btnNext->get_component<engine::Button>()->click(); });
  EXPECT_EQ(controller->currentLevel, &Free(0, 4));
  EXPECT_EQ(fromResult, fromMenu) << "the start looks different";
  EXPECT_EQ(player->LastLevelKey.Value(), menuLastLevel);
  EXPECT_FALSE(Shown(*menuObject));
  SolveAfter(5.0f);
  ASSERT_TRUE(RunUntil([this] { return Shown(*controller->result.btnMenu); }));
  EXPECT_EQ(Events(), menuEvents);
}
