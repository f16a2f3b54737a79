// The text form in which the browser keeps the preference entries.
#include "engine/platform/web/PreferenceJson.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using namespace shardsight::engine;
using ::testing::HasSubstr;

namespace {

// Turns preference entries into JSON text and back and checks that nothing is lost, including the
// smallest int, quotes, line breaks, non-ASCII text and empty strings. The exact text is pinned in
// one test, since stored entries have to stay readable. Text that is no store must raise a
// runtime_error whose message names the fault, rather than yield part of the entries.
TEST(PreferenceJson, EntriesComeBackWithTheirKeysTypesAndValues) {
  const PreferenceEntries entries = {
      {"levelData[0]", 3},
      {"levelData[12p]", -1},
      {"themeIndex", std::numeric_limits<int>::min()},
      {"lastLevelKey", std::string{"b11"}},
      {"levelAdWatched[4]", std::string{"True"}},
      {"name \"quoted\" \\ Grüße", std::string{"line\nbreak, ☆"}},
      {"empty", std::string{}},
  };
  EXPECT_EQ(preferences_from_json(preferences_to_json(entries)), entries);
  EXPECT_TRUE(preferences_from_json(preferences_to_json({})).empty());
}

TEST(PreferenceJson, RowsAreTheDesktopTablesRows) {
  // The entries are given as b, a and written as a, b: rows come in key order, whatever order they
  // were listed in.
  EXPECT_EQ(
      preferences_to_json({{"b", std::string{"x"}}, {"a", 2}}),
      R"({"prefs":[{"key":"a","type":"int","value":2},{"key":"b","type":"string","value":"x"}]})");
}

TEST(PreferenceJson, TextThatIsNoStoreSaysWhy) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Values are not converted: "3" and 2.5 are refused as ints. 2147483648 is one more than a
  // 32-bit int holds. A repeated key is an error too, so neither value silently wins.
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"prefs\": [", "not JSON"},
      {"[]", "no \"prefs\" list"},
      {"{\"prefs\": {}}", "no \"prefs\" list"},
      {R"({"prefs": [{"key": "a", "type": "int"}]})", "without key, type or value"},
      {R"({"prefs": [{"key": "a", "type": "int", "value": "3"}]})", "entry a is no int"},
      {R"({"prefs": [{"key": "a", "type": "int", "value": 2.5}]})", "entry a is no int"},
      {R"({"prefs": [{"key": "a", "type": "int", "value": 2147483648}]})", "entry a is no int"},
      {R"({"prefs": [{"key": "a", "type": "string", "value": 3}]})", "entry a is no string"},
      {R"({"prefs": [{"key": "a", "type": "float", "value": 3}]})", "unknown type"},
      {R"({"prefs": [{"key": "a", "type": "int", "value": 1},
                     {"key": "a", "type": "int", "value": 2}]})",
       "entry a is given twice"},
  };
  for (const Case& c : cases) {
    try {
      preferences_from_json(c.text);
      ADD_FAILURE() << "read without error: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.text;
    }
  }
}

}  // namespace
