// Language choice and text look-up of the string tables.
#include "StringTableFixture.hpp"
#include "engine/platform/DeviceLanguage.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/LocalizationManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace shardsight;
using game::LocalizationManager;
using game::LString;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class Localization : public test_support::StringTableTest {
 protected:
  // The base part runs first, and the sample table is then put on top of what it prepared. Tests
  // that need other texts install their own table and call init again.
  void SetUp() override {
    StringTableTest::SetUp();
    InstallStringTable(test_support::sampleStringTable);
  }
  // A new manager for every test, apart from the shared instance, so no language or text carries
  // over from one test to the next.
  LocalizationManager manager;
};

TEST_F(Localization, SystemLanguageNameChoosesItsTableAndEveryOtherNameEnglish) {
  struct Case {
    const char* systemLanguage;
    const char* code;
    const char* yes;
  };
  // The name must match exactly: "german" in lower case gets English just like "Slovak", which has
  // no table. One manager runs through all rows, so each init also has to replace the language
  // before it.
  const Case cases[] = {
      {"English", "en", "Yes"},    {"German", "de", "Ja"},
      {"French", "fr", "Oui"},     {"Spanish", "es", "Sí"},
      {"Portuguese", "pt", "Sim"}, {"Italian", "it", "Sì"},
      {"Russian", "ru", "Да"},     {"Slovak", "en", "Yes"},
      {"Chinese", "en", "Yes"},    {"ChineseSimplified", "en", "Yes"},
      {"Unknown", "en", "Yes"},    {"german", "en", "Yes"},
  };
  for (const Case& c : cases) {
    manager.init(c.systemLanguage);
    EXPECT_EQ(manager.CurrentLanguage(), c.code) << c.systemLanguage;
    EXPECT_EQ(manager.GetText(LString::YES), c.yes) << c.systemLanguage;
  }
  // Falling back to English for an unlisted language is normal and must not be logged.
  EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(Localization, DeviceLanguageThatIsNoSystemLanguageIsUnknownAndGetsEnglish) {
  std::string language;
  {
    // This platform was given nothing but a language, so the block ends it before init below goes
    // looking for the string table.
    const engine::InstalledPlatform klingon(engine::Platform{.language = "Klingon"});
    language = LocalizationManager::GetApplicationSystemLanguage();
  }
  EXPECT_EQ(language, "Unknown");
  manager.init(language);
  EXPECT_EQ(manager.CurrentLanguage(), "en");
  const engine::InstalledPlatform russian(engine::Platform{.language = "Russian"});
  EXPECT_EQ(LocalizationManager::GetApplicationSystemLanguage(), "Russian");
}

TEST_F(Localization, ElementsAreMatchedByNameInAnyOrder) {
  manager.init("French");
  // The [X] comes back unfilled, as GetText only looks the text up. Putting in the number is left
  // to the caller.
  EXPECT_EQ(manager.GetText("MORE_STARS"), "Encore [X] étoiles");
  manager.init("Spanish");
  EXPECT_EQ(manager.GetText("MORE_STARS"), "[X] estrellas más");
}

TEST_F(Localization, EscapedLineBreakIsReturnedAsStored) {
  manager.init("English");
  // The expected text holds a backslash and an "n", two characters. StyleLocalizedText is what
  // turns them into a real line break.
  EXPECT_EQ(manager.GetText(LString::TAP_TO_CONTINUE), "TAP TO\\nCONTINUE");
}

TEST_F(Localization, MissingLanguageElementFallsBackToTheEnglishText) {
  manager.init("German");
  // The fallback works per text: the language stays German and this one entry, which has no German
  // element, gives the English word without a log line.
  EXPECT_EQ(manager.GetText(LString::HELP), "Help");
  manager.init("French");
  EXPECT_EQ(manager.GetText(LString::HELP), "Aide");
  EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(Localization, EmptyElementIsAnEmptyTextNotAMissingOne) {
  // The German element is there but empty. Being present is what decides, so the result is the
  // empty text and not "Next".
  InstallStringTable(R"(<stringresources><strings>
      <string id="NEXT"><en>Next</en><de></de></string></strings></stringresources>)");
  manager.init("German");
  EXPECT_EQ(manager.GetText(LString::NEXT), "");
}

TEST_F(Localization, IdNotInTheTableGivesTheEmptyTextAndOneWarning) {
  manager.init("German");
  EXPECT_EQ(manager.GetText("NO_SUCH_ID"), "");
  // The second look-up gives the same result but no second line: ElementsAre with one matcher
  // demands exactly one warning for both calls.
  EXPECT_EQ(manager.GetText("NO_SUCH_ID"), "");
  EXPECT_THAT(logLines,
              ElementsAre(AllOf(HasSubstr("warning"), HasSubstr("localized_texts/LStrings"),
                                HasSubstr("NO_SUCH_ID"))));
}

TEST_F(Localization, TextsAreReloadedByEveryInit) {
  manager.init("German");
  InstallStringTable(R"(<stringresources><strings>
      <string id="YES"><en>Yes!</en><de>Jawohl</de></string></strings></stringresources>)");
  // Asking for the language already in use must still read the table again. The old texts are
  // dropped, not merged, so "MORE_STARS" is gone afterwards.
  manager.init("German");
  EXPECT_EQ(manager.GetText(LString::YES), "Jawohl");
  EXPECT_EQ(manager.GetText("MORE_STARS"), "");
}

TEST_F(Localization, UnreadableTableLeavesNoTextsAndEnglishWithOneErrorNamingTheFile) {
  struct Case {
    const char* what;
    // Empty means that the resource itself is missing, which differs from a resource with unusable
    // contents.
    std::optional<std::string> table;
    const char* reason;
  };
  const Case cases[] = {
      {"repeated id",
       R"(<stringresources><strings><string id="YES"><en>Yes</en><de>Ja</de></string>
          <string id="NO"><en>No</en></string><string id="YES"><en>Yep</en></string>
          </strings></stringresources>)",
       "\"YES\" appears more than once"},
      {"entry without id",
       "<stringresources><strings><string><en>Yes</en></string></strings></stringresources>",
       "no id"},
      {"not XML", "Yes=Ja\nNo=Nein\n", "not a valid XML document"},
      {"other root element", "<resources><strings/></resources>", "<resources>"},
      {"missing resource", std::nullopt, "missing"},
  };
  for (const Case& c : cases) {
    if (c.table) {
      InstallStringTable(*c.table);
    } else {
      InstallNoStringTable();
    }
    // Each row must count its own error only.
    logLines.clear();
    manager.init("German");
    EXPECT_EQ(manager.CurrentLanguage(), "en") << c.what;
    EXPECT_EQ(manager.GetText(LString::YES), "") << c.what;
    // In the repeated-id row "NO" is a sound entry and still gives nothing, because one bad entry
    // rejects the whole table.
    EXPECT_EQ(manager.GetText(LString::NO), "") << c.what;
    // Exactly one line, although two look-ups came before it: with no table loaded, GetText must
    // not add warnings of its own.
    EXPECT_THAT(logLines,
                ElementsAre(AllOf(HasSubstr("error"), HasSubstr("localized_texts/LStrings"),
                                  HasSubstr(c.reason))))
        << c.what;
  }
}

TEST(LocalizationManagerInstance, IsMadeOnceWithEnglishAndNoTexts) {
  LocalizationManager& first = LocalizationManager::i();
  EXPECT_EQ(&first, &LocalizationManager::i());
  // The initial state is checked on a new manager, because other tests may already have called
  // init on the shared one.
  LocalizationManager fresh;
  EXPECT_EQ(fresh.CurrentLanguage(), "en");
  EXPECT_EQ(fresh.GetText(LString::YES), "");
}

}  // namespace
