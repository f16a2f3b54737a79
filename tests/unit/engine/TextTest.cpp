// Text labels: line breaking, and the interface font's coverage of the game's characters.
#include "engine/ui/Font.hpp"
#include "engine/ui/LineBreaker.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace shardsight::engine;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Ten units a byte.
float ten_per_char(std::string_view s) {
  // Bytes, not characters: "0′ 00″" measures 100, as each prime mark takes three bytes in UTF-8.
  return 10.0f * static_cast<float>(s.size());
}

}  // namespace

TEST(LineBreaker, BreaksAtNewlinesAndBetweenWords) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // Width 0 sets no limit, so only newlines break. A line that fills the width exactly still fits:
  // "one two" is 70 in 70. A word wider than the limit stays whole on its own line, as
  // "unbreakable" does with 110 in 50.
  const Case cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 130, {"one two three"}},
      {"one two three", 70, {"one two", "three"}},
      {"one two three", 40, {"one", "two", "three"}},
      {"unbreakable word", 50, {"unbreakable", "word"}},
      {"first\nsecond line", 0, {"first", "second line"}},
      {"first\nsecond line", 60, {"first", "second", "line"}},
      {"0′ 00″", 0, {"0′ 00″"}},
      {"a\n\nb", 0, {"a", "", "b"}},
      {"windows\r\nline", 0, {"windows", "line"}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(LineBreaker::break_lines(c.text, c.width, ten_per_char), ElementsAreArray(c.lines))
        << c.text << " in " << c.width;
  }
}

TEST(LineBreaker, BalancedKeepsTheNumberOfLinesAndEvensThem) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // "Enjoying the" fills 120 and leaves 50 for "game?"; moving one word gives 80 and 90. Each
  // paragraph is balanced by itself, so "Rate us!" stays apart. With five words, 130 and 90 is
  // already more even than 70 and 150.
  const Case cases[] = {
      // Greedy: "Enjoying the" / "game?", the question's last word alone.
      {"Enjoying the game?", 120, {"Enjoying", "the game?"}},
      {"Enjoying the game?\nRate us!", 120, {"Enjoying", "the game?", "Rate us!"}},
      {"one two three four five", 150, {"one two three", "four five"}},
      {"fits on one line", 200, {"fits on one line"}},
      {"unbreakable word", 50, {"unbreakable", "word"}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(LineBreaker::break_balanced(c.text, c.width, ten_per_char),
                ElementsAreArray(c.lines))
        << c.text << " in " << c.width;
    EXPECT_EQ(LineBreaker::break_balanced(c.text, c.width, ten_per_char).size(),
              LineBreaker::break_lines(c.text, c.width, ten_per_char).size())
        << c.text;
  }
}

TEST(Font, InterfaceFontCoversTheGamesCharacters) {
  const auto font = Font::get(kDejaVu, 24);
  const char* samples[] = {
      "Level complete! Géniale Überraschung: àâçéèêëîïôûùüÿñ ÀÂÇÉÈÊËÎÏÔÛÙÜŸÑ ß äöü ÄÖÜ",
      "¡Nivel completado! ¿Más estrellas? áíóú ÁÍÓÚ ãõ ÃÕ",
      "Уровень пройден! Ещё звёзды: ЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ёжзийклмнопрстуфхцчшщъыьэюя",
      "Рівень: ґєії ҐЄІЇ",
      "0′ 00″ 1′ 59″",
  };
  for (const char* s : samples) EXPECT_EQ(font->missing_glyphs(s), "") << s;
  // The three escaped bytes are U+4E00 in UTF-8. The letter after them must not be a hex digit, or
  // it would be read as part of the last escape.
  EXPECT_EQ(font->missing_glyphs("x\xe4\xb8\x80y"), "U+4E00") << "a character DejaVu lacks";
}

TEST(Font, RendersWhiteGlyphsMeasuredLikeTheirLine) {
  const auto font = Font::get(kDejaVu, 24);
  EXPECT_EQ(Font::get(kDejaVu, 24), font) << "opened once";
  const Image line = font->render_line("Привет");
  EXPECT_EQ(line.width, font->measure("Привет"));
  EXPECT_EQ(line.height, font->line_height());
  int covered = 0;
  for (int y = 0; y < line.height; ++y) {
    for (int x = 0; x < line.width; ++x) {
      const Color c = line.at(x, y);
      // Fainter edge pixels are skipped, so the count covers only pixels that are mostly glyph.
      if (c.a > 0.5f) {
        ++covered;
        EXPECT_EQ(c.r + c.g + c.b, 3.0f) << "white glyphs, tinted when drawn";
      }
    }
  }
  EXPECT_GT(covered, 50);
  EXPECT_TRUE(font->render_line("").empty());
}

TEST(Font, AMissingFileNamesItself) {
  // Caught by hand because the message is checked as well as the type.
  try {
    Font::get("/nowhere/NoSuchFont.ttf", 20);
    FAIL() << "opened a missing font";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("/nowhere/NoSuchFont.ttf"));
  }
}
