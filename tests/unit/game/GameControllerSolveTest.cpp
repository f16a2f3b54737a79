// Solving a level: the solve delay, the star row's countdown, and the solve sequence with its
// stored status, its analytics event, the turn into place and the stars it reveals.
#include "GameScreenScene.hpp"
#include "engine/render/LevelModel.hpp"
#include "game/progress/PlayerManager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace shardsight;
using engine::Quat;
using engine::Vec3;
using test::GameScreenTest;

namespace {

// Drives the solve in two ways: some tests turn the level object onto the controller's stored
// solution and let ordinary frames notice it, others call SolveAfter, which sets the time and
// starts the sequence directly. The sequence stores the result and writes its event before its
// first pause; the turn, the pulse and the stars follow over later frames. The result screen's
// menu button marks its end. Tests that loop over cases and count events open a new log for each
// case.
const Quat kAway = engine::euler_to_rotation({220, 0, 180});

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Solve : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    std::filesystem::remove(events);
    eventsLog.emplace(events);
  }
  engine::Transform& level() const { return controller->polyImage->transform(); }
  bool SequenceOver() const { return Shown(*controller->result.btnMenu); }

  const std::string events = (files.path() / "events.jsonl").string();
};

}  // namespace

TEST_F(Solve, TutorialLevelsSolveAtOnceOthersAfterThreeTenthsOfASecond) {
  struct Case {
    const char* name;
    bool premium;
    int pack, index;
    float delay;
  };
  // The border follows the number in the whole free group, not the index in the pack: free 12 is
  // index 0 of its pack and still waits, as does premium 0.
  const Case cases[] = {{"free 0", false, 0, 0, 0.0f},
                        {"free 2", false, 0, 2, 0.0f},
                        {"free 3", false, 0, 3, 0.3f},
                        {"free 12", false, 1, 0, 0.3f},
                        {"premium 0", true, 0, 0, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(events);
    eventsLog.emplace(events);
    Start();
    Play(c.premium ? Premium(c.pack, c.index) : Free(c.pack, c.index));
    // At 0.125 s a frame, the 0.3 s wait passes in the third frame: 0.125 and 0.25 fall short,
    // 0.375 does not.
    SetDelta(0.125f);
    level().set_rotation(controller->defaultQuat);
    Frame();
    EXPECT_FLOAT_EQ(controller->solveDelay, c.delay);
    if (c.delay > 0.0f) {
      EXPECT_FALSE(controller->solved);
      Frame();
      EXPECT_FALSE(controller->solved);
      // A single frame away starts the wait over.
      level().set_rotation(kAway);
      Frame();
      EXPECT_EQ(controller->solvedTime, 0.0f);
      level().set_rotation(controller->defaultQuat);
      // The count starts from zero again, so these two frames reach only 0.25 s; time kept from
      // before the interruption would solve the level here.
      Frame();
      Frame();
      EXPECT_FALSE(controller->solved);
      Frame();
    }
    EXPECT_TRUE(controller->solved);
    EXPECT_TRUE(Shown(*controller->result.objEffect));
    EXPECT_FALSE(Shown(Hand()));
    EXPECT_FALSE(Shown(*controller->hud.btnBack));
    // The sequence has begun: the result is stored in the solve's own frame.
    EXPECT_EQ(Lines(events).size(), 1u);
  }
}

TEST_F(Solve, StarRowShowsWhatASolveWouldEarnOneStarAFrame) {
  Start();
  Play(Free(0, 3));
  level().set_rotation(kAway);
  SetDelta(0.125f);
  auto shown = [this] {
    std::string row;
    for (auto* star : controller->hud.objStar) row += Shown(*star) ? '*' : '.';
    return row;
  };
  // Steps of 0.125 s are exact in binary, so the clock lands on 15.0 and 30.0 without rounding and
  // both limits can be tested at the very value.
  controller->levelDuration = 14.75f;
  Frame();
  EXPECT_EQ(controller->levelDuration, 14.875f);
  EXPECT_EQ(shown(), "***");
  // Exactly 15 s earns two stars, and so the row shows two.
  Frame();
  EXPECT_EQ(controller->levelDuration, 15.0f);
  EXPECT_EQ(shown(), "**.");
  controller->levelDuration = 29.75f;
  Frame();
  EXPECT_EQ(shown(), "**.");
  Frame();
  EXPECT_EQ(controller->levelDuration, 30.0f);
  EXPECT_EQ(shown(), "*..");
  EXPECT_EQ(controller->hud.levelDurationText->text(), "0\u2032 30\u2033");

  // With both still shown past 30 s, one goes per frame.
  for (auto* star : controller->hud.objStar) star->set_active(true);
  controller->levelDuration = 31.0f;
  Frame();
  EXPECT_EQ(shown(), "**.");
  Frame();
  EXPECT_EQ(shown(), "*..");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(shown(), "*..");
}

TEST_F(Solve, SolvedAtExactlyFifteenSecondsShowsTheTwoStarsItSaves) {
  Start();
  // No solve delay on a tutorial level: the solve lands in the frame that reaches 15 s.
  const game::LevelData& played = Free(0, 1);
  Play(played);
  SetDelta(0.125f);
  // The next frame adds 0.125 s, so the clock reaches 15 s and the solve is found together; the
  // row has to lose its third star even though play ends in that frame.
  controller->levelDuration = 14.875f;
  level().set_rotation(controller->defaultQuat);
  Frame();
  ASSERT_TRUE(controller->solved);
  ASSERT_EQ(controller->levelDuration, 15.0f);
  ASSERT_TRUE(RunUntil([this] { return SequenceOver(); }));
  EXPECT_EQ(player->GetLevelStatus(played), 2);
  std::string row;
  for (auto* star : controller->hud.objStar) row += Shown(*star) ? '*' : '.';
  EXPECT_EQ(row, "**.");
}

TEST_F(Solve, StarsComeFromTheTimeAndTheStoredStatusIsNeverLowered) {
  struct Case {
    const char* name;
    int pack, index;
    std::optional<int> previous;  // none: the level's default status
    float duration;
    int status;
    int stars;
    bool firstSolve;
    const char* timer;
  };
  // The status is the better of the old and new results, while the stars are what this solve
  // earned: 3 stored and a 30 s solve give status 3 and one star. A first solve needs an unlocked
  // level without a result, so the locked level does not count as one. The timer drops fractions:
  // 14.99 s shows 14.
  const Case cases[] = {
      {"just under 15 s", 0, 3, std::nullopt, 14.99f, 3, 3, true, "0\u2032 14\u2033"},
      {"exactly 15 s", 0, 3, std::nullopt, 15.0f, 2, 2, true, "0\u2032 15\u2033"},
      {"exactly 30 s", 0, 3, std::nullopt, 30.0f, 1, 1, true, "0\u2032 30\u2033"},
      {"better earlier result", 0, 3, 3, 30.0f, 3, 1, false, "0\u2032 30\u2033"},
      {"worse earlier result", 0, 3, 1, 3.0f, 3, 3, false, "0\u2032 03\u2033"},
      {"locked level", 1, 0, std::nullopt, 20.0f, 2, 2, false, "0\u2032 20\u2033"},
      {"ten minutes", 0, 4, std::nullopt, 600.0f, 1, 1, true, "10\u2032 00\u2033"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = "levelData[" + std::to_string(c.pack * 12 + c.index) + "]";
    // The stored status has to be in place before Start builds the scene that reads it; otherwise
    // a case would inherit the result of the one before.
    engine::preferences().delete_key(key);
    if (c.previous) engine::preferences().set_int(key, *c.previous);
    std::filesystem::remove(events);
    eventsLog.emplace(events);
    Start();
    const game::LevelData& played = Free(c.pack, c.index);
    if (!c.previous && c.pack == 1) {
      ASSERT_EQ(player->GetLevelStatus(played), -1);
    }
    Play(played);
    const int savesBefore = saves;
    // No frame runs in here, so the checks up to RunUntil see only what the sequence does before
    // its first pause.
    SolveAfter(c.duration);
    // Stored and saved before anything moves.
    EXPECT_EQ(player->GetLevelStatus(played), c.status);
    // The fallback of −9 matches no expected status, so a key that was never written cannot pass.
    EXPECT_EQ(engine::preferences().get_int(key, -9), c.status);
    EXPECT_GT(saves, savesBefore);
    EXPECT_EQ(controller->hud.levelDurationText->text(), c.timer);
    EXPECT_FALSE(Shown(*controller->hud.btnHelp));

    ASSERT_TRUE(RunUntil([this] { return SequenceOver(); }));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Shown(*controller->result.starEffects[static_cast<std::size_t>(i)]), i < c.stars);
    }
    EXPECT_TRUE(Shown(*controller->hud.objResultStars));
    EXPECT_TRUE(Shown(controller->result.resultText->scene_object()));
    EXPECT_EQ(player->GetLevelStatus(played), c.status);

    const std::vector<std::string> lines = Lines(events);
    ASSERT_EQ(lines.size(), 1u);
    // The stars field carries the stored status, not the stars just earned: with the better
    // earlier result it is 3 although one star lights up.
    EXPECT_EQ(lines[0], std::string{R"({"name":"Complete","params":{"level":")"} +
                            std::to_string(played.idInGroup()) + R"(","stars":)" +
                            std::to_string(c.status) + R"(,"help":false,"firstSolve":)" +
                            (c.firstSolve ? "true" : "false") + R"(,"theme":1}})");
  }
}

TEST_F(Solve, EventNamesPremiumAndFreeLevelsApart) {
  struct Case {
    bool premium;
    int pack, index;
    const char* name;
  };
  // The number runs across packs: pack 3, index 4 is 3 × 12 + 4 = 40. The prefix keeps premium 0
  // and free 0 from sharing a name.
  const Case cases[] = {{true, 3, 4, "premium40"}, {false, 0, 0, "0"}, {true, 0, 5, "premium5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(events);
    eventsLog.emplace(events);
    Start();
    Play(c.premium ? Premium(c.pack, c.index) : Free(c.pack, c.index));
    player->ThemeIndex.Value(2);
    SolveAfter(5.0f);
    const std::vector<std::string> lines = Lines(events);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string{R"("level":")"} + c.name + "\""), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(R"("theme":2)"), std::string::npos) << lines[0];
  }
}

TEST_F(Solve, LongFrameEndsTheTurnOnTheSolutionInOnePass) {
  Start();
  Play(Free(0, 3));
  level().set_rotation(Turned(controller->defaultQuat, {{0, 30, 0}}));
  SetDelta(0.02f);
  Frame();
  SolveAfter(10.0f);
  ASSERT_GT(engine::angle_between(level().rotation(), controller->defaultQuat), 20.0f);
  // A single frame of 0.6 s covers the whole turn, which has to stop at the solution and not run
  // past it.
  SetDelta(0.6f);
  Frame();
  EXPECT_LT(engine::angle_between(level().rotation(), controller->defaultQuat), 1e-3f);
}

TEST_F(Solve, PulseReturnsEveryPieceToItsScatteredPlace) {
  Start();
  Play(Free(0, 3));
  SolveAfter(10.0f);
  std::vector<float> widest(controller->polyTriangles.size(), 0.0f);
  while (!SequenceOver()) {
    Frame();
    for (std::size_t i = 0; i < widest.size(); ++i) {
      // The ratio compares the distance from the level's origin with that of the scattered place.
      // The divisor cannot be zero, as each triangle's centroid in the square lies 2/3 from the
      // origin in x or y.
      const float out = glm::length(controller->polyTriangles[i]->transform().local_position());
      widest[i] = std::max(widest[i], out / glm::length(controller->polyTrianglesPos[i]));
    }
  }
  ASSERT_FALSE(widest.empty());
  for (std::size_t i = 0; i < widest.size(); ++i) {
    SCOPED_TRACE(i);
    // Frames of 0.05 s can step over the peak of 1.2, so the lower bound leaves more room than the
    // upper one.
    EXPECT_GT(widest[i], 1.15f);
    EXPECT_LE(widest[i], 1.2f + 1e-4f);
    const Vec3 end = controller->polyTriangles[i]->transform().local_position();
    EXPECT_NEAR(glm::length(end - controller->polyTrianglesPos[i]), 0.0f, 1e-5f);
  }
  EXPECT_LT(controller->polygonMaterial->color().a, 0.05f);
}

TEST_F(Solve, SolveWhileLeavingEndsOnTheMenuWithItsResultStored) {
  Start();
  const game::LevelData& played = Free(0, 1);
  Play(played);
  // The screen starts to leave just as the view reaches the solution (no wait on this level).
  controller->MenuClicked();
  level().set_rotation(controller->defaultQuat);
  Frame();
  ASSERT_TRUE(controller->solved);
  ASSERT_TRUE(BackOnMenu());
  // A sequence that was still running would have five seconds, 100 frames of 0.05 s, to bring back
  // the result widgets checked below.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(controller->polyImage, nullptr);
  EXPECT_FALSE(Shown(*controller->result.btnMenu));
  EXPECT_FALSE(Shown(controller->result.resultText->scene_object()));
  EXPECT_FALSE(Shown(*controller->hud.objResultStars));
  EXPECT_TRUE(Shown(*menuObject));
  EXPECT_EQ(player->GetLevelStatus(played), 3);
  EXPECT_EQ(Lines(events).size(), 1u);
}

// A level object without a triangle (the loader refuses such files; this one is made by hand) is
// no puzzle: never played, so never solved, and the flash of the level before is not carried on.
TEST_F(Solve, LevelWithoutTrianglesIsUnavailableAndLeavesNoMaterialToFlash) {
  test::LogCatcher log;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->submeshes = {{}};
  auto empty = std::make_shared<engine::LevelModel>(
      engine::LevelModel{.mesh = mesh, .material_names = {"m0"}});
  // Index 0 is the level a first launch starts by itself; index 4 is started later, after a level
  // that did set a flash material.
  for (int index : {0, 4}) {
    resources->folders["PolyObjects/Free/free0"].at(index) = {
        .name = "empty", .build = [empty](engine::SceneObject& root) { empty->build(root); }};
  }
  // The first level of the run, started at once on a first launch.
  Start(false);
  ASSERT_TRUE(BackOnMenu());
  EXPECT_EQ(controller->polyImage, nullptr);
  EXPECT_EQ(controller->polygonMaterial, nullptr);
  EXPECT_TRUE(controller->panels.noInternet->active_self());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("'empty' has no triangles"), std::string::npos)
      << log.lines.back();

  controller->HideNoInternet();
  Play(Free(0, 3));
  SolveAfter(10.0f);
  ASSERT_TRUE(RunUntil([this] { return SequenceOver(); }));
  // Without a material at this point, the null check at the end would prove nothing.
  ASSERT_NE(controller->polygonMaterial, nullptr);
  // Play would fail the test here, since it waits for a level that becomes playable.
  controller->StartLevel(Free(0, 4));
  ASSERT_TRUE(BackOnMenu());
  EXPECT_EQ(controller->polyImage, nullptr);
  EXPECT_EQ(controller->polygonMaterial, nullptr);
}
