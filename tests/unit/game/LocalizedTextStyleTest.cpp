// The line breaks and letter case that a localised label applies to its text.
#include "game/localization/LocalizedTextStyle.hpp"

#include <gtest/gtest.h>

using shardsight::game::CASE_TYPE;
using shardsight::game::StyleLocalizedText;

namespace {

TEST(LocalizedTextStyle, EachStyleAppliesItsCaseUnderTheLanguage) {
  struct Case {
    const char* text;
    CASE_TYPE style;
    const char* language;
    const char* shown;
  };
  // UPPER_FIRST also lowers the rest of each word, and a hyphen, comma or bracket starts a new
  // word just as a space does. Upper case can lengthen a text, as ß becomes SS, and depends on the
  // language: Turkish i becomes İ.
  const Case cases[] = {
      {"WELL DONE", CASE_TYPE::UPPER_FIRST, "en", "Well Done"},
      {"well dONE", CASE_TYPE::UPPER_FIRST, "en", "Well Done"},
      {"TAP TO\\nCONTINUE", CASE_TYPE::UPPER_FIRST, "en", "Tap To\nContinue"},
      {"RATE-US,NOW!(OK)", CASE_TYPE::UPPER_FIRST, "en", "Rate-Us,Now!(Ok)"},
      {"ÜBER ÄRGER", CASE_TYPE::UPPER_FIRST, "de", "Über Ärger"},
      {"ЕЩЁ ЗВЁЗДЫ", CASE_TYPE::UPPER_FIRST, "ru", "Ещё Звёзды"},
      {"Привет, мир", CASE_TYPE::UPPER, "ru", "ПРИВЕТ, МИР"},
      {"Straße", CASE_TYPE::UPPER, "de", "STRASSE"},
      {"il y a", CASE_TYPE::UPPER, "tr", "İL Y A"},
      {"ÉTOILES ÀÇ", CASE_TYPE::LOWER, "fr", "étoiles àç"},
      {"ЗВЁЗДЫ", CASE_TYPE::LOWER, "ru", "звёзды"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleLocalizedText(c.text, c.style, c.language), c.shown) << c.text;
  }
}

TEST(LocalizedTextStyle, EscapedLineBreakBecomesALineBreakInEveryStyle) {
  struct Case {
    int style;
    const char* shown;
  };
  // Styles 4 and 5 leave the letters alone just as 0 does; only 1, 2 and 3 change the case.
  const Case cases[] = {
      {0, "Two\nwORDS"}, {1, "Two\nWords"}, {2, "two\nwords"},
      {3, "TWO\nWORDS"}, {4, "Two\nwORDS"}, {5, "Two\nwORDS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleLocalizedText("Two\\nwORDS", static_cast<CASE_TYPE>(c.style), "en"), c.shown)
        << "style " << c.style;
  }
}

TEST(LocalizedTextStyle, UnformattedStylesKeepTheTextExactlyApartFromLineBreaks) {
  for (int style : {0, 4, 5, -1}) {
    // The input holds two backslashes and an "n", then one backslash and an "n". Just the
    // backslash next to each "n" is used up, so the first backslash stays and two line breaks
    // follow. Even -1 is accepted and changes no letters.
    EXPECT_EQ(StyleLocalizedText("ÉtOiLe [X] \\\\n\\n", static_cast<CASE_TYPE>(style), "fr"),
              "ÉtOiLe [X] \\\n\n")
        << "style " << style;
  }
}

}  // namespace
