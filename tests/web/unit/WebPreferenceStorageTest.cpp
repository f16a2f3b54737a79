// The browser's preference storage against the page's real localStorage: saves come back merged
// into what another tab stored, and a value that cannot be read is kept aside while a fresh
// store begins.
#include "LocalStorageTest.hpp"
#include "engine/platform/web/WebPreferenceStorage.hpp"

#include <emscripten.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::HasSubstr;

namespace {

// clang-format off
EM_JS(void, set_item, (const char* key, const char* value), {
  window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});

// Compares inside the page, so no string has to be handed back to C++. A missing item is null,
// which is never strictly equal to a string, so it gives 0.
EM_JS(int, item_equals, (const char* key, const char* value), {
  return window.localStorage.getItem(UTF8ToString(key)) === UTF8ToString(value) ? 1 : 0;
});
// clang-format on

class WebPreferenceStorageTest : public shardsight::test::LocalStorageTest {};

// A first visit is not a fault: the load gives no entries and adds nothing to lines_.
TEST_F(WebPreferenceStorageTest, NothingStoredIsAnEmptyStore) {
  EXPECT_TRUE(WebPreferenceStorage{}.load().empty());
  EXPECT_TRUE(lines_.empty());
}

// Turns plain entries into changes, choosing the merge rule by key. rfind with position 0 is a
// starts-with test, so "levelData[0]" keeps the larger value while "themeIndex" takes the last one
// written.
PreferenceChanges written(PreferenceEntries entries) {
  PreferenceChanges changes;
  for (auto& [key, value] : entries) {
    const PreferenceMerge merge = key.rfind("levelData[", 0) == 0 ? PreferenceMerge::KeepLarger
                                                                  : PreferenceMerge::LastWriterWins;
    // The entries were passed by value, so moving out of them leaves the caller's own untouched.
    changes.emplace(key, PreferenceChange{.value = std::move(value), .merge = merge});
  }
  return changes;
}

// Saving and loading use separate temporary objects, so the entries can only have travelled
// through the page's storage.
TEST_F(WebPreferenceStorageTest, SavedEntriesComeBackInAnotherRun) {
  const PreferenceEntries entries = {{"levelData[0]", 3}, {"lastLevelKey", std::string{"b0"}}};
  ASSERT_EQ(WebPreferenceStorage{}.save(written(entries)), entries);
  EXPECT_EQ(WebPreferenceStorage{}.load(), entries);
}

TEST_F(WebPreferenceStorageTest, SaveMergesIntoWhatAnotherTabStored) {
  WebPreferenceStorage tab;
  ASSERT_TRUE(tab.save(written({{"levelData[0]", 1}, {"themeIndex", std::string{"2"}}})));
  // Another tab, which loaded before, stores its own progress meanwhile.
  ASSERT_TRUE(WebPreferenceStorage{}.save(written({{"levelData[0]", 3}, {"levelData[5]", 2}})));
  // One entry for each case of the merge: level 0 keeps the stored 3 over the incoming 2, level 5
  // comes from the other tab alone, level 7 is new, and the theme goes from "2" to "4" because the
  // last writer wins.
  const PreferenceEntries expected = {{"levelData[0]", 3},
                                      {"levelData[5]", 2},
                                      {"levelData[7]", 1},
                                      {"themeIndex", std::string{"4"}}};
  // The save returns the merged store, with the other tab's entries in it, and not just what this
  // tab passed in.
  EXPECT_EQ(tab.save(written(
                {{"levelData[0]", 2}, {"levelData[7]", 1}, {"themeIndex", std::string{"4"}}})),
            expected);
  EXPECT_EQ(WebPreferenceStorage{}.load(), expected);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(WebPreferenceStorageTest, UnreadableValueIsKeptAsideAndAFreshStoreBegins) {
  set_item(WebPreferenceStorage::storage_key, "{\"prefs\": [oops");
  // The clock is passed in and stands still, so the name of the copy set aside is known: it ends
  // in these same seconds.
  WebPreferenceStorage storage([] { return std::time_t{1700000000}; });
  EXPECT_TRUE(storage.load().empty());
  EXPECT_TRUE(item_equals("shardsight.prefs.damaged-1700000000", "{\"prefs\": [oops"));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr("kept aside as shardsight.prefs.damaged-1700000000"));
  // The next save starts the store afresh and leaves the damaged copy alone.
  ASSERT_TRUE(storage.save(written({{"levelData[0]", 1}})));
  EXPECT_EQ(WebPreferenceStorage{}.load(), (PreferenceEntries{{"levelData[0]", 1}}));
  // Neither the save nor the later load may find the damaged value again, so the count of lines
  // stays at one.
  EXPECT_EQ(lines_.size(), 1u) << "the damaged value was kept aside twice";
  EXPECT_TRUE(item_equals("shardsight.prefs.damaged-1700000000", "{\"prefs\": [oops"));
}

}  // namespace
