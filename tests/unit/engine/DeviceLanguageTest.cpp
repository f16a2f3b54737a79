// The device language as an English name, from the system locale or an override.
#include "engine/platform/DeviceLanguage.hpp"
#include "engine/platform/Platform.hpp"

#include <gtest/gtest.h>
#include <unicode/locid.h>

using namespace shardsight::engine;

namespace {

// Checks how a locale id becomes an English language name and which source decides the device's
// language. The lookup reads ICU's default locale, which the whole process shares, so the fixture
// saves it before each test and puts it back afterwards. An installed platform's language goes
// before that locale. The exact-name check at the end touches no locale and so does without the
// fixture.
class DeviceLanguage : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = icu::Locale::getDefault(); }
  void TearDown() override {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(saved_, status);
  }
  // An ASSERT_ macro leaves only the function it stands in, which must return void, so a failure
  // here does not stop the calling test.
  static void SetDefaultLocale(const char* id) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(id), status);
    ASSERT_TRUE(U_SUCCESS(status)) << id;
  }

 private:
  icu::Locale saved_;
};

TEST_F(DeviceLanguage, LocaleGivesItsLanguageInEnglish) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // Region, encoding and variant fall away: de_DE and de_AT.UTF-8 both give German. The C and
  // POSIX locales and an empty id count as English.
  const Case cases[] = {
      {"de_DE", "German"},     {"de_AT.UTF-8", "German"}, {"ru_RU.UTF-8", "Russian"},
      {"pt_BR", "Portuguese"}, {"pt_PT", "Portuguese"},   {"sk_SK", "Slovak"},
      {"fr", "French"},        {"zh_CN", "Chinese"},      {"C", "English"},
      {"POSIX", "English"},    {"C.UTF-8", "English"},    {"en_US_POSIX", "English"},
      {"", "English"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(english_language_name(c.locale), c.name) << '"' << c.locale << '"';
  }
}

TEST_F(DeviceLanguage, ComesFromTheDefaultLocale) {
  SetDefaultLocale("de_DE");
  EXPECT_EQ(device_language(), "German");
  SetDefaultLocale("ru_RU");
  EXPECT_EQ(device_language(), "Russian");
}

TEST_F(DeviceLanguage, ThePlatformsLanguageWinsWhileInstalled) {
  // The default differs from the platform's language, so the answer shows which source was used.
  SetDefaultLocale("fr_FR");
  {
    const InstalledPlatform italian(Platform{.language = "Italian"});
    EXPECT_EQ(device_language(), "Italian");
  }
  EXPECT_EQ(device_language(), "French");
}

TEST(SystemLanguage, NamesMatchExactly) {
  EXPECT_TRUE(is_system_language("German"));
  EXPECT_TRUE(is_system_language("ChineseSimplified"));
  EXPECT_TRUE(is_system_language("Unknown"));
  EXPECT_FALSE(is_system_language("german"));
  EXPECT_FALSE(is_system_language("Swahili"));
  EXPECT_FALSE(is_system_language(""));
}

}  // namespace
