// Reading the packaged themes file: colours, sprites, and the faults a content author can make.
#include "../engine/TempFolder.hpp"
#include "ManagersScene.hpp"
#include "engine/platform/ContentResources.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture.hpp"
#include "scene/ContentLibrary.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// One theme's entry with every field; `field` gets the JSON `value` instead of its own.
std::string ThemeEntry(const std::string& name, const std::string& field = "",
                       const std::string& value = "") {
  // The values are ready JSON, with their quotes, so that a replacement can also be something
  // other than a text.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"name", "\"" + name + "\""},
      {"backgroundColor", "\"#102030\""},
      {"foregroundColor", "\"#FFFFFF80\""},
      {"textColor", "\"#000000\""},
      {"headerButtonColor", "\"#ff0000\""},
      {"tutorialHandColor", "\"#00FF00\""},
      {"goldColor", "\"#0000FF\""},
      {"premiumGradientStartColor", "\"#336699\""},
      {"premiumGradientEndColor", "\"#996633\""},
      {"themeIcon", "\"icon_day\""},
      {"premiumBuyButtonSprite", "\"buy\""},
  };
  std::string entry = "{";
  for (const auto& [key, text] : fields) {
    // An entry longer than its opening brace already holds a field and needs a comma.
    if (entry.size() > 1) entry += ", ";
    // The replacement goes in as it stands: for "name" and 3 the entry reads "name": 3, a number
    // where a text belongs.
    entry += "\"" + key + "\": " + (key == field ? value : text);
  }
  return entry + "}";
}

// Gives each test a content folder on disk with three sprites and a platform that loads from it.
// The members are destroyed in reverse order, so the platform is gone before the log catcher and
// the folder it reads from.
class ThemesFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "sprites");
    // Themes name a sprite without folder or extension. No other sprites exist, which the unknown
    // sprite's test relies on.
    for (const char* sprite : {"icon_day", "icon_night", "buy"}) {
      engine::Image(2, 2).save_png(
          (folder.path() / "sprites" / (std::string{sprite} + ".png")).string());
    }
    // The platform is optional so that it can be installed here, after the folder has been filled.
    platform.emplace(
        engine::Platform{.resources = std::make_unique<engine::ContentResources>(folder.path())});
  }

  std::vector<game::Theme> Read(const std::string& json) {
    folder.write("themes.json", json);
    // The file is overwritten and a new library made at each call, so one test can read many
    // versions without seeing an earlier one.
    return scene::ContentLibrary(folder.path()).themes();
  }

  // Turns the exception into its message. Other exception types pass through and fail the test,
  // and "no fault" does not contain "themes.json", so input wrongly accepted fails the matcher
  // too.
  std::string FaultOf(const std::string& json) {
    try {
      Read(json);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no fault";
  }

  TempFolder folder;
  test::LogCatcher log;
  std::optional<engine::InstalledPlatform> platform;
};

}  // namespace

TEST_F(ThemesFileTest, ReadsEveryThemeWithItsColoursAndSprites) {
  const std::vector<game::Theme> themes =
      Read("{\"themes\": [" + ThemeEntry("Daylight") + ", " +
           ThemeEntry("Night", "themeIcon", "\"icon_night\"") + "]}");
  ASSERT_EQ(themes.size(), 2u);
  EXPECT_EQ(themes[0].name, "Daylight");
  EXPECT_EQ(themes[1].name, "Night");
  const game::Theme& day = themes[0];
  // Each pair of hex digits is divided by 255, so 0x10 becomes 16 / 255. Six digits leave the
  // colour opaque.
  EXPECT_EQ(day.backgroundColor,
            (engine::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f}));
  // A fourth pair is the alpha: 0x80 gives 128 / 255, about half.
  EXPECT_EQ(day.foregroundColor, (engine::Color{1.0f, 1.0f, 1.0f, 0x80 / 255.0f}));
  EXPECT_EQ(day.textColor, (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
  // This colour is written in lower case, which must read the same as upper case.
  EXPECT_EQ(day.headerButtonColor, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(day.tutorialHandColor, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_EQ(day.goldColor, (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(day.premiumGradientStartColor,
            (engine::Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f}));
  EXPECT_EQ(day.premiumGradientEndColor,
            (engine::Color{0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1.0f}));
  // An assertion and not an expectation, because the next lines dereference the pointer.
  ASSERT_NE(day.themeIcon, nullptr);
  EXPECT_EQ(day.themeIcon->name(), "icon_day");
  EXPECT_EQ(day.themeIcon->width(), 2);
  EXPECT_EQ(themes[1].themeIcon->name(), "icon_night");
  // One sprite named by both themes is one texture.
  EXPECT_EQ(day.premiumBuyButtonSprite, themes[1].premiumBuyButtonSprite);
  // A file without faults must not log anything.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ThemesFileTest, FaultsNameTheFileAndThePlace) {
  struct Case {
    std::string json;
    std::string names;
  };
  // Places count from zero, so the second theme is themes[1]. A value that is no text is reported
  // as a missing text, while a text that is no colour is quoted back. An empty list is refused
  // like no list at all, and JSON that breaks off promises only the file's name.
  const Case cases[] = {
      {"{\"themes\": [" + ThemeEntry("A", "goldColor", "\"#12345\"") + "]}",
       "themes[0].goldColor is '#12345'"},
      {"{\"themes\": [" + ThemeEntry("A") + ", " + ThemeEntry("B", "textColor", "\"black\"") + "]}",
       "themes[1].textColor is 'black'"},
      {"{\"themes\": [" + ThemeEntry("A", "backgroundColor", "\"#GG0000\"") + "]}",
       "themes[0].backgroundColor"},
      {"{\"themes\": [" + ThemeEntry("A", "textColor", "12") + "]}",
       "themes[0] has no text \"textColor\""},
      {"{\"themes\": [" + ThemeEntry("A", "name", "3") + "]}", "themes[0] has no text \"name\""},
      {"{\"themes\": [7]}", "themes[0] is not a theme object"},
      {"{\"themes\": []}", "\"themes\" must be a list"},
      {"[1, 2]", "\"themes\" must be a list"},
      {"{\"themes\": [", "themes.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The file's name is required in each message, whatever place it gives.
    EXPECT_THAT(FaultOf(c.json), AllOf(HasSubstr("themes.json"), HasSubstr(c.names)));
  }
}

TEST_F(ThemesFileTest, AMissingFileIsAFault) {
  try {
    // Calls the library directly, since Read would write the file first.
    scene::ContentLibrary(folder.path()).themes();
    ADD_FAILURE() << "read themes that are not there";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "themes.json is missing");
  }
}

TEST_F(ThemesFileTest, AnUnknownSpriteIsOneLineAndNoSprite) {
  const std::vector<game::Theme> themes =
      Read("{\"themes\": [" + ThemeEntry("A", "premiumBuyButtonSprite", "\"golden_cart\"") + "]}");
  ASSERT_EQ(themes.size(), 1u);
  // A sprite that cannot be found does not throw as a bad colour does: the theme still loads, with
  // null in that slot and its other sprite intact.
  EXPECT_EQ(themes[0].premiumBuyButtonSprite, nullptr);
  EXPECT_EQ(themes[0].themeIcon->name(), "icon_day");
  // One line has to carry the file, the sprite and the field, so the author can find the entry
  // from the log alone.
  EXPECT_THAT(log.lines, ElementsAre(AllOf(HasSubstr("themes.json"), HasSubstr("golden_cart"),
                                           HasSubstr("themes[0].premiumBuyButtonSprite"))));
}
