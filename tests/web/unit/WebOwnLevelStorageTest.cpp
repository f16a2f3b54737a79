// The browser's own-level storage against the page's real localStorage: levels come back in the
// order kept, two tabs keep each other's levels, and a damaged order or level loses nothing else.
#include "LocalStorageTest.hpp"
#include "engine/platform/web/WebLocalStorage.hpp"
#include "engine/platform/web/WebOwnLevelStorage.hpp"
#include "maker/LevelLink.hpp"

#include <emscripten.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace shardsight;
using namespace shardsight::engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

// A small level of `triangles` triangles in a fan, its colours and shape made from `seed`, gone
// once through the link so that it is what a kept level reads back as.
maker::LevelMesh level(int triangles, int seed) {
  maker::LevelMesh mesh;
  // Each call appends three position floats, three normal floats and four colour floats, so the
  // three arrays stay in step. The normal points along +z for every vertex because the fan lies
  // flat in the plane z = 0.
  auto vertex = [&mesh](float x, float y, float shade) {
    mesh.positions.insert(mesh.positions.end(), {x, y, 0.0f});
    mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 1.0f});
    mesh.colours.insert(mesh.colours.end(), {shade, 1.0f - shade, 0.5f, 1.0f});
  };
  for (int i = 0; i < triangles; ++i) {
    // The shade falls on one of ten steps: triangle 2 with seed 1 gives (14 + 3) % 10 = 7, so 0.7.
    // Another seed moves the whole sequence along.
    const float shade = static_cast<float>((i * 7 + seed * 3) % 10) / 10.0f;
    // The slice runs from angle a to angle b, and b of one triangle is a of the next, so the last
    // one closes the circle. The cast comes before the division; dividing two ints would give 0
    // for every i.
    const float a = static_cast<float>(i) / triangles * 6.2831853f;
    const float b = static_cast<float>(i + 1) / triangles * 6.2831853f;
    // The radius grows with the seed, 1.1 for seed 1 and 1.4 for seed 4, so levels of different
    // seeds differ in shape as well as colour.
    const float r = 1.0f + 0.1f * static_cast<float>(seed);
    vertex(0.0f, 0.0f, shade);
    vertex(r * std::cos(a), r * std::sin(a), shade);
    vertex(r * std::cos(b), r * std::sin(b), shade);
  }
  return maker::decode_level_link(maker::encode_level_link(mesh));
}

class WebOwnLevelStorageTest : public shardsight::test::LocalStorageTest {};

// Writes the second level first, so the expected order can only come from the order of writing.
TEST_F(WebOwnLevelStorageTest, KeptLevelsComeBackInTheOrderKeptAsTheirLinks) {
  const maker::LevelMesh first = level(6, 1), second = level(9, 2);
  const std::string first_key = maker::own_level_key(first);
  const std::string second_key = maker::own_level_key(second);
  WebOwnLevelStorage storage;
  EXPECT_TRUE(storage.keys().empty());
  storage.write(second_key, second);
  storage.write(first_key, first);
  storage.write(second_key, second);  // kept again: stays where it was
  EXPECT_THAT(storage.keys(), ElementsAre(second_key, first_key));
  // Pins the stored form: the level's link as plain text under its own key, and the order as a
  // JSON array of keys without blanks.
  EXPECT_EQ(local_storage_get("shardsight.own." + first_key), maker::encode_level_link(first));
  EXPECT_EQ(local_storage_get("shardsight.own.order"),
            "[\"" + second_key + "\",\"" + first_key + "\"]");
  // A new run reads what the last one kept.
  WebOwnLevelStorage next_run;
  // The links are compared as text. That works because level() has been through the link once, so
  // encoding it again gives the same string.
  EXPECT_EQ(maker::encode_level_link(next_run.read(first_key)), maker::encode_level_link(first));
  EXPECT_EQ(maker::encode_level_link(next_run.read(second_key)), maker::encode_level_link(second));
  EXPECT_TRUE(lines_.empty());
}

// Both objects exist before the first write, so an order remembered from construction would lose
// levels. The stored order should go a, then a b, then a b c, and end as b c after the other tab
// removes a.
TEST_F(WebOwnLevelStorageTest, TwoTabsKeepEachOthersLevels) {
  const maker::LevelMesh a = level(5, 1), b = level(7, 3), c = level(8, 4);
  WebOwnLevelStorage tab, other_tab;
  tab.write(maker::own_level_key(a), a);
  other_tab.write(maker::own_level_key(b), b);
  tab.write(maker::own_level_key(c), c);
  other_tab.remove(maker::own_level_key(a));
  EXPECT_THAT(tab.keys(), ElementsAre(maker::own_level_key(b), maker::own_level_key(c)));
  // Both tabs must agree, including the one that did not make the last change.
  EXPECT_EQ(tab.keys(), other_tab.keys());
}

TEST_F(WebOwnLevelStorageTest, RemovingForgetsTheLevelAndNothingElse) {
  const maker::LevelMesh a = level(5, 1), b = level(7, 3);
  WebOwnLevelStorage storage;
  storage.write(maker::own_level_key(a), a);
  storage.write(maker::own_level_key(b), b);
  storage.remove(maker::own_level_key(a));
  // Removing a key that was never kept must neither throw nor disturb the level that is left.
  storage.remove("u0000000000");  // never kept
  EXPECT_THAT(storage.keys(), ElementsAre(maker::own_level_key(b)));
  // The level's own entry has to be gone, not just its name in the order; otherwise the text would
  // go on taking up storage.
  EXPECT_EQ(local_storage_get("shardsight.own." + maker::own_level_key(a)), std::nullopt);
  EXPECT_THROW(storage.read(maker::own_level_key(a)), std::exception);
}

TEST_F(WebOwnLevelStorageTest, ADamagedOrderStillListsEveryKeptLevel) {
  const maker::LevelMesh a = level(5, 1), b = level(7, 3), c = level(8, 4);
  WebOwnLevelStorage storage;
  storage.write(maker::own_level_key(a), a);
  storage.write(maker::own_level_key(b), b);
  // A JSON array cut off inside its first string. The two level entries themselves are untouched.
  local_storage_set("shardsight.own.order", "[\"u12");
  // With the order unreadable, the levels must still be found, but their sequence is left open,
  // hence the unordered match.
  EXPECT_THAT(storage.keys(),
              UnorderedElementsAre(maker::own_level_key(a), maker::own_level_key(b)));
  // Keeping another level writes a fresh order; the others still come after it.
  storage.write(maker::own_level_key(c), c);
  // Only the place of c is pinned, since it is the one key whose position is known again. The size
  // is asserted first so that keys[0] exists.
  const std::vector<std::string> keys = storage.keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], maker::own_level_key(c));
  // The damage is reported once, although the storage was asked for its keys, written to and asked
  // again. The assertion also guards lines_[0].
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr("order"));
}

TEST_F(WebOwnLevelStorageTest, ADamagedLevelIsListedButItsReadSaysWhy) {
  const maker::LevelMesh a = level(5, 1);
  WebOwnLevelStorage storage;
  storage.write(maker::own_level_key(a), a);
  // The key has the usual form, but its text is no level link. Listing must therefore not depend
  // on decoding each level.
  local_storage_set("shardsight.own.u0123456789", "not a level!");
  local_storage_set("shardsight.own.order",
                    "[\"" + maker::own_level_key(a) + "\",\"u0123456789\"]");
  EXPECT_THAT(storage.keys(), ElementsAre(maker::own_level_key(a), "u0123456789"));
  // A damaged level gives the maker's own error type, a narrower demand than the std::exception
  // asked of a removed level.
  EXPECT_THROW(storage.read("u0123456789"), maker::MakerError);
  // The intact neighbour still reads back in full beside the damaged one.
  EXPECT_EQ(maker::encode_level_link(storage.read(maker::own_level_key(a))),
            maker::encode_level_link(a));
}

}  // namespace
