// The colour themes: complete, drawable sprites, and readable text on every background.
#include "ContentPaths.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace shardsight::content_test {
namespace {

// The completeness test walks this list, so a colour field has its presence and form checked there
// only once it is named here.
const char* const colour_fields[] = {
    "backgroundColor",           "foregroundColor",        "textColor",
    "headerButtonColor",         "tutorialHandColor",      "goldColor",
    "premiumGradientStartColor", "premiumGradientEndColor"};

// "#RRGGBB" or "#RRGGBBAA" to RGB from 0 to 1; throws on anything else.
std::array<double, 3> rgb(const std::string& text) {
  // The length is checked first, so the index and the substrings below stay inside the text.
  if (text.size() != 7 && text.size() != 9) throw std::runtime_error("bad colour " + text);
  if (text[0] != '#') throw std::runtime_error("bad colour " + text);
  std::array<double, 3> out{};
  for (int k = 0; k < 3; ++k) {
    size_t used = 0;
    // Component k starts at character 1 + 2k: "#FF8000" splits into "FF", "80" and "00", giving
    // 1.0, 128 / 255 = 0.502 and 0. stoi stops quietly at the first character that is no hex
    // digit, so "8G" would read as 8; the count in used, 1 instead of 2, gives it away.
    out[k] = std::stoi(text.substr(1 + 2 * k, 2), &used, 16) / 255.0;
    if (used != 2) throw std::runtime_error("bad colour " + text);
  }
  if (text.size() == 9) std::stoi(text.substr(7, 2), nullptr, 16);
  return out;
}

double luminance(const std::array<double, 3>& c) {
  double lin[3];
  // Undoes the sRGB curve, since the weights below hold only for linear light. They add up to 1,
  // so white gives 1 and black 0.
  for (int k = 0; k < 3; ++k)
    lin[k] = c[k] <= 0.04045 ? c[k] / 12.92 : std::pow((c[k] + 0.055) / 1.055, 2.4);
  return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
}

// WCAG contrast ratio, 1 to 21.
double contrast(const std::string& a, const std::string& b) {
  const double la = luminance(rgb(a)), lb = luminance(rgb(b));
  // The lighter colour goes on top, so the order of the arguments does not matter. White on black
  // gives 1.05 / 0.05 = 21, two equal colours give 1, and the 0.05 keeps black from dividing by
  // zero.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

nlohmann::json themes() {
  return read_json(source_content() / "themes.json").at("themes");
}

TEST(Themes, ThereAreAtLeastFourSoTheDefaultSecondOneExists) {
  EXPECT_GE(themes().size(), 4u);
}

TEST(Themes, EveryThemeHasEveryColourAndBothSprites) {
  for (const auto& theme : themes()) {
    SCOPED_TRACE(theme.value("name", "?"));
    for (const char* field : colour_fields) {
      // ASSERT rather than EXPECT: with the field missing, the at() below would throw.
      ASSERT_TRUE(theme.contains(field)) << field;
      EXPECT_NO_THROW(rgb(theme.at(field).get<std::string>())) << field;
    }
    for (const char* sprite : {"themeIcon", "premiumBuyButtonSprite"}) {
      ASSERT_TRUE(theme.contains(sprite)) << sprite;
      const std::string name = theme.at(sprite);
      EXPECT_TRUE(std::filesystem::exists(source_content() / "sprites" / (name + ".svg"))) << name;
    }
  }
}

TEST(Themes, TextAndControlsStandOutFromTheBackground) {
  for (const auto& theme : themes()) {
    SCOPED_TRACE(theme.value("name", "?"));
    const std::string background = theme.at("backgroundColor");
    EXPECT_GE(contrast(theme.at("textColor"), background), 4.5);
    EXPECT_GE(contrast(theme.at("foregroundColor"), background), 3.0);
    EXPECT_GE(contrast(theme.at("goldColor"), background), 3.0);
    EXPECT_GE(contrast(theme.at("tutorialHandColor"), background), 3.0);
    // The focus ring: the header buttons' accent inside a halo of the background.
    EXPECT_GE(contrast(theme.at("headerButtonColor"), background), 3.0);
    // Button captions are white and large on the premium gradient.
    EXPECT_GE(contrast("#FFFFFF", theme.at("premiumGradientStartColor")), 3.0);
    EXPECT_GE(contrast("#FFFFFF", theme.at("premiumGradientEndColor")), 3.0);
  }
}

TEST(Themes, ThemesLookDifferent) {
  std::set<std::string> backgrounds;
  for (const auto& theme : themes()) backgrounds.insert(theme.at("backgroundColor"));
  // The set drops a repeated background, so two themes sharing one leave it smaller than the list.
  EXPECT_EQ(backgrounds.size(), themes().size());
}

}  // namespace
}  // namespace shardsight::content_test
