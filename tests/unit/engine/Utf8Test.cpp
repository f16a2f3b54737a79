// Code points read from UTF-8, broken sequences included.
#include "engine/ui/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shardsight {
namespace {

// Runs next_code_point over a whole string and compares the code points with a table of valid,
// stray, cut and invalid sequences.
std::vector<char32_t> code_points(std::string_view s) {
  std::vector<char32_t> out;
  // The loop has no step of its own: next_code_point must move i forward, even on a broken
  // sequence, or this never ends.
  for (std::size_t i = 0; i < s.size();) out.push_back(engine::next_code_point(s, i));
  return out;
}

TEST(Utf8, EachSequenceLengthDecodesAndBrokenOnesGiveTheReplacementCharacter) {
  const struct {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
  } cases[] = {
      {"ascii", "Ab", {U'A', U'b'}},
      {"two bytes", "\xC3\xA9", {U'\u00E9'}},
      {"three bytes", "\xE2\x82\xAC", {U'\u20AC'}},
      {"four bytes", "\xF0\x9F\x8D\x8E", {U'\U0001F34E'}},
      {"stray continuation",
       "\x80"
       "a",
       {0xFFFD, U'a'}},
      {"lead without continuation",
       "\xC3"
       "a",
       {0xFFFD, U'a'}},
      {"cut at the end", "a\xE2\x82", {U'a', 0xFFFD}},
      {"invalid lead", "\xFF", {0xFFFD}},
  };
  // A cut sequence counts once: the bytes E2 82 at the end give a single U+FFFD.
  for (const auto& c : cases) {
    EXPECT_EQ(code_points(c.text), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace shardsight
