// The packaged string table: well-formed, complete in every loaded language, and drawable with
// the interface font.
#include "ContentPaths.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>

namespace shardsight::content_test {
namespace {

// Every id of the game's string table.
const char* const string_ids[] = {"lang_id",     "TAP_TO_CONTINUE",
                                  "LEVEL",       "QUIT",
                                  "YES",         "NO",
                                  "WELL_DONE",   "NEXT",
                                  "MORE_STARS",  "HELP",
                                  "RATE_US",     "RATE",
                                  "THANK_YOU",   "UNLOCK",
                                  "PREMIUM",     "COMING_SOON",
                                  "NEW_IMAGES",  "DOGS",
                                  "CATS",        "SETTINGS",
                                  "THEME",       "SOUNDS",
                                  "INSTALL",     "CURRENTLY_UNAVAILABLE",
                                  "SAVING_FAILS"};

// The languages the game loads, and the ones the table carries besides.
const char* const loaded_languages[] = {"en", "de", "fr", "es", "pt", "it", "ru"};
// The text checks walk this longer list and the font check walks loaded_languages, so sk, chn and
// chns must have a text but need no glyphs in the interface font.
const char* const every_language[] = {"en", "sk", "es", "pt",  "it",
                                      "de", "fr", "ru", "chn", "chns"};

// SetUp parses the table afresh for each test and flattens it into entries_, which the tests then
// scan. A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a
// half-read file.
class StringTable : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = source_content() / "localized_texts" / "LStrings.xml";
    const pugi::xml_parse_result parsed = document_.load_file(path.c_str());
    ASSERT_TRUE(parsed) << path << ": " << parsed.description() << " at " << parsed.offset;
    // In pugixml a missing child is a null node, not an error. A table nested in other elements
    // therefore leaves entries_ empty, and HoldsEveryIdOnce is the test that reports it.
    for (pugi::xml_node node :
         document_.child("stringresources").child("strings").children("string"))
      entries_.emplace_back(node.attribute("id").value(), node);
  }

  // Owns the parsed tree. The nodes in entries_ are only handles into it, so it has to live as
  // long as they are used.
  pugi::xml_document document_;
  // A vector and not a map, so that a repeated id stays visible to HoldsEveryIdOnce.
  std::vector<std::pair<std::string, pugi::xml_node>> entries_;
};

TEST_F(StringTable, HoldsEveryIdOnce) {
  std::map<std::string, int> seen;
  for (const auto& [id, node] : entries_) ++seen[id];
  // operator[] adds a missing id with count 0, so an absent string fails here just as a repeated
  // one does.
  for (const char* id : string_ids) EXPECT_EQ(seen[id], 1) << id;
  // Also covers ids outside string_ids: they may exist, but not twice.
  for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id << " repeated";
}

TEST_F(StringTable, EveryEntryHasATextInEveryLanguage) {
  for (const auto& [id, node] : entries_) {
    for (const char* language : every_language) {
      const pugi::xml_node text = node.child(language);
      EXPECT_TRUE(text) << id << " has no " << language;
      // On a missing child text().get() gives an empty string, so this line is safe to reach after
      // the check above has failed.
      EXPECT_FALSE(std::string(text.text().get()).empty()) << id << " is empty in " << language;
    }
  }
}

// Only a real newline character fails; a backslash followed by the letter n passes. A missing text
// reads as empty and passes too, since EveryEntryHasATextInEveryLanguage already reports it.
TEST_F(StringTable, LineBreaksAreWrittenAsBackslashN) {
  for (const auto& [id, node] : entries_)
    for (const char* language : every_language)
      EXPECT_EQ(std::string(node.child(language).text().get()).find('\n'), std::string::npos)
          << id << " in " << language;
}

TEST_F(StringTable, MoreStarsHoldsThePlaceholderInEveryLanguage) {
  // Without this flag a table that lacks MORE_STARS would pass, because the loop would check
  // nothing.
  bool found = false;
  for (const auto& [id, node] : entries_) {
    if (id != "MORE_STARS") continue;
    found = true;
    for (const char* language : every_language)
      EXPECT_NE(std::string(node.child(language).text().get()).find("[X]"), std::string::npos)
          << language;
  }
  EXPECT_TRUE(found);
}

// Catches swapped columns: the de text of lang_id must be exactly "de". Whether lang_id is there
// at all is left to HoldsEveryIdOnce.
TEST_F(StringTable, LanguageIdNamesItsOwnColumn) {
  for (const auto& [id, node] : entries_) {
    if (id != "lang_id") continue;
    for (const char* language : every_language)
      EXPECT_STREQ(node.child(language).text().get(), language);
  }
}

// UTF-8 to code points; the table is UTF-8.
std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
    // bits. For E2 98 85, extra is 2 and the mask 0x0F, so cp starts at 2, becomes 0x98 and ends
    // as 0x2605. The input must consist of whole UTF-8 sequences.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TEST_F(StringTable, InterfaceFontDrawsEveryLoadedText) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const char* font : {SHARDSIGHT_UI_FONT, SHARDSIGHT_UI_FONT_BOLD}) {
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, font, 0, &face), 0) << font;
    // A set keeps each missing character once and in order, so the failure message names the
    // lowest one. FreeType returns glyph index 0 for a character the font does not map.
    std::set<char32_t> missing;
    for (const auto& [id, node] : entries_)
      for (const char* language : loaded_languages)
        for (char32_t cp : code_points(node.child(language).text().get()))
          if (FT_Get_Char_Index(face, cp) == 0) missing.insert(cp);
    EXPECT_TRUE(missing.empty()) << font << " lacks U+" << std::hex
                                 << (missing.empty() ? 0u
                                                     : static_cast<unsigned>(*missing.begin()));
    // A face belongs to its library, so it is released before FT_Done_FreeType.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace
}  // namespace shardsight::content_test
