// Reading the face cascade: a damaged file is named in one line and finds no faces.
#include "game/own/FaceCascadeFile.hpp"
#include "maker/LevelLink.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace shardsight::game {
namespace {

using ::testing::HasSubstr;

// A cascade of one stage of one classifier over one feature, with the parts a case changes.
std::string Cascade(const std::string& window, const std::string& rect,
                    const std::string& nodes = "0 -1 0 -1 -1 -1 -1 -1 -1 -1 -1") {
  // The window comes in as whole elements so that a case can leave them out. In the nodes, the
  // third number is the feature's index and the eight after it are the classifier's subset, 32
  // bits each.
  return "<?xml version=\"1.0\"?><opencv_storage><cascade><stageType>BOOST</stageType>"
         "<featureType>LBP</featureType>" +
         window +
         "<stages><_><maxWeakCount>1</maxWeakCount><stageThreshold>-1.5</stageThreshold>"
         "<weakClassifiers><_><internalNodes>" +
         nodes +
         "</internalNodes><leafValues>-0.5 0.75</leafValues></_></weakClassifiers></_></stages>"
         "<features><_><rect>" +
         rect + "</rect></_></features></cascade></opencv_storage>";
}

const std::string kWindow = "<height>24</height><width>24</width>";

TEST(FaceCascadeFile, ReadsTheWindowStagesAndFeatures) {
  // The four numbers of the rect differ, so a mix-up of its fields would show: the last, 5, must
  // arrive as h.
  const maker::FaceCascade cascade = ReadFaceCascade(Cascade(kWindow, "2 3 4 5"));
  EXPECT_EQ(cascade.width, 24);
  EXPECT_EQ(cascade.height, 24);
  ASSERT_EQ(cascade.stages.size(), 1u);
  EXPECT_FLOAT_EQ(cascade.stages[0].threshold, -1.5f);
  ASSERT_EQ(cascade.stages[0].weak.size(), 1u);
  // The file writes each subset word as a signed number, so -1 must become 32 set bits.
  EXPECT_EQ(cascade.stages[0].weak[0].subset[0], 0xFFFFFFFFu);
  // The second leaf value is the one for a pattern outside the subset.
  EXPECT_FLOAT_EQ(cascade.stages[0].weak[0].outside, 0.75f);
  ASSERT_EQ(cascade.features.size(), 1u);
  EXPECT_EQ(cascade.features[0].h, 5);
}

TEST(FaceCascadeFile, ADamagedCascadeIsNamedInOneLine) {
  struct Case {
    const char* damage;
    std::string xml;
    const char* named;
  };
  // A rect is one cell of a 3 by 3 grid, so "20 0 3 3" reaches 20 + 3 * 3 = 29, past the window's
  // 24, though the cell itself ends at 23. Feature 7 is refused because the cascade has only
  // feature 0.
  const Case cases[] = {
      {"not XML", "{\"cascade\": 1}", "face cascade"},
      {"no window", Cascade("", "0 0 1 1"), "<width>"},
      {"a feature outside the window", Cascade(kWindow, "20 0 3 3"), "outside its window"},
      {"a rect of three numbers", Cascade(kWindow, "0 0 1"), "<rect>"},
      {"a classifier naming no feature",
       Cascade(kWindow, "0 0 1 1", "0 -1 7 -1 -1 -1 -1 -1 -1 -1 -1"), "feature 7"},
      {"a window of a million pixels",
       Cascade("<height>1000</height><width>1000</width>", "0 0 1 1"), "1000 x 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Only MakerError is caught, so any other exception escaping the reader fails the test.
    try {
      ReadFaceCascade(c.xml);
      ADD_FAILURE() << "read";
    } catch (const maker::MakerError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.named));
      // The message must name the damage without a line break, whatever the XML held.
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace shardsight::game
