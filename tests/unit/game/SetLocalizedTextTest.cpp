// A label's text set once from its string id, in the player's language.
#include "StringTableFixture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/TextTarget.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/localization/SetLocalizedText.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace shardsight;
using engine::SceneObject;
using game::CASE_TYPE;
using game::LocalizationManager;
using game::SetLocalizedText;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs SetLocalizedText components inside an engine scene and reads what they write into the label
// on the same object. The fixture serves the sample string table and starts the
// LocalizationManager in German; tests then create labels while the scene loads and step it with
// frame, which is when the lookup happens. FakeLabel starts as "placeholder", so a test can tell a
// label not written yet from one written with an empty text.
class FakeLabel : public engine::Component, public engine::TextTarget {
 public:
  void set_text(std::string text) override { text_ = std::move(text); }
  const std::string& text() const override { return text_; }

 private:
  std::string text_ = "placeholder";
};

class LocalizedLabel : public test_support::StringTableTest {
 protected:
  void SetUp() override {
    StringTableTest::SetUp();
    // The table is installed before init, so the manager finds the sample texts at whatever moment
    // it loads them.
    InstallStringTable(test_support::sampleStringTable);
    LocalizationManager::i().init("German");
  }

  FakeLabel& AddLabel(SceneObject& object, std::string id, CASE_TYPE style) {
    auto& label = object.add_component<FakeLabel>();
    auto& localized = object.add_component<SetLocalizedText>();
    // Id and style are set after the component is added, which works because nothing reads them
    // before the next frame.
    localized.StringID = std::move(id);
    localized.caseType = style;
    return label;
  }

  engine::Scene scene;
};

TEST_F(LocalizedLabel, IsMadeWithUpperFirst) {
  EXPECT_EQ(SetLocalizedText().caseType, CASE_TYPE::UPPER_FIRST);
}

TEST_F(LocalizedLabel, TakesItsTextBeforeTheFirstFrame) {
  FakeLabel* upperFirst = nullptr;
  FakeLabel* upper = nullptr;
  FakeLabel* unformatted = nullptr;
  scene.load([&](engine::Scene& s) {
    // The German text is stored in capitals, so UPPER_FIRST has to lower the rest of each word,
    // and the table's backslash and n become a real line break.
    upperFirst = &AddLabel(s.create_object("tap"), "TAP_TO_CONTINUE", CASE_TYPE::UPPER_FIRST);
    upper = &AddLabel(s.create_object("stars"), "MORE_STARS", CASE_TYPE::UPPER);
    // "HELP" has no German text in the table, so the English one is expected.
    unformatted = &AddLabel(s.create_object("help"), "HELP", CASE_TYPE::UNFORMATTED);
  });
  EXPECT_EQ(upperFirst->text(), "placeholder");
  scene.frame(0.1f);
  EXPECT_EQ(upperFirst->text(), "Zum Weiterspielen\nTippen");
  EXPECT_EQ(upper->text(), "NOCH [X] STERNE");
  EXPECT_EQ(unformatted->text(), "Help");
}

TEST_F(LocalizedLabel, SetsItsTextOnceAndNotAgain) {
  FakeLabel* label = nullptr;
  scene.load([&](engine::Scene& s) {
    label = &AddLabel(s.create_object("yes"), "YES", CASE_TYPE::UPPER);
  });
  scene.frame(0.1f);
  EXPECT_EQ(label->text(), "JA");
  // Text written by other code after the lookup must survive later frames.
  label->set_text("changed");
  scene.frame(0.1f);
  EXPECT_EQ(label->text(), "changed");
}

TEST_F(LocalizedLabel, HiddenAtStartLocalisesWhenFirstShown) {
  SceneObject* panel = nullptr;
  FakeLabel* label = nullptr;
  scene.load([&](engine::Scene& s) {
    panel = &s.create_object("panel");
    label = &AddLabel(s.create_object("yes", panel), "YES", CASE_TYPE::LOWER);
    // Hiding the parent before any frame has run postpones the child's start until the panel is
    // shown.
    panel->set_active(false);
  });
  scene.frame(0.1f);
  EXPECT_EQ(label->text(), "placeholder");
  panel->set_active(true);
  scene.frame(0.1f);
  EXPECT_EQ(label->text(), "ja");
}

TEST_F(LocalizedLabel, IdMissingFromTheTableEmptiesTheLabel) {
  FakeLabel* label = nullptr;
  scene.load([&](engine::Scene& s) {
    label = &AddLabel(s.create_object("odd"), "NOT_AN_ID", CASE_TYPE::UPPER_FIRST);
  });
  scene.frame(0.1f);
  // An unknown id overwrites the placeholder with nothing; the id itself is not shown.
  EXPECT_EQ(label->text(), "");
}

TEST_F(LocalizedLabel, WithoutALabelTheFaultIsLoggedNamingTheObject) {
  scene.load([&](engine::Scene& s) {
    s.create_object("caption").add_component<SetLocalizedText>().StringID = "YES";
  });
  scene.frame(0.1f);
  // ElementsAre also demands that this is the only line logged.
  EXPECT_THAT(logLines, ElementsAre(AllOf(HasSubstr("caption"), HasSubstr("no text label"))));
}

}  // namespace
