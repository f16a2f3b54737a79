// Analytics events as JSON lines.
#include "engine/platform/Analytics.hpp"
#include "engine/platform/Platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace shardsight::engine;

TEST(Analytics, KeepsParametersInTheOrderTheyWereAdded) {
  // The keys are deliberately not alphabetical: a container that sorts them would change the
  // expected string. The values also show that strings are quoted while numbers and booleans are
  // bare.
  const AnalyticsParams params{{"level", std::string{"0"}},
                               {"stars", 3},
                               {"help", false},
                               {"firstSolve", true},
                               {"theme", 1}};
  EXPECT_EQ(
      analytics_json("Complete", params),
      R"({"name":"Complete","params":{"level":"0","stars":3,"help":false,"firstSolve":true,"theme":1}})");
  // An event without parameters still carries an empty params object.
  EXPECT_EQ(analytics_json("Rate Us", {}), R"({"name":"Rate Us","params":{}})");
}

TEST(Analytics, LogAppendsOneLineAnEvent) {
  const auto path = std::filesystem::temp_directory_path() / "shardsight-events-test.jsonl";
  // The log appends, so lines left by an interrupted run would be read back as the first ones.
  std::filesystem::remove(path);
  {
    // The log is in use only while this object lives, so the block's end is what cuts off the
    // third event.
    const InstalledPlatform logged(Platform{.analytics = AnalyticsLog(path.string())});
    record_analytics_event("CrossPromo", {{"action", std::string{"clicked"}}, {"theme", 2}});
    record_analytics_event("Rate Us", {{"stars", 4}});
  }
  record_analytics_event("Rate Us", {{"stars", 5}});  // after the platform ended: nowhere
  std::ifstream in(path);
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, R"({"name":"CrossPromo","params":{"action":"clicked","theme":2}})");
  EXPECT_EQ(second, R"({"name":"Rate Us","params":{"stars":4}})");
  // No third line proves two things: each event took a single line, and the event recorded after
  // the block left no trace.
  EXPECT_FALSE(std::getline(in, third));
  std::filesystem::remove(path);
}
