// The desktop's own levels on disk: ordinary level files in the order kept, read back through
// the level loader, and a level that survives its link bit for bit.
#include "TempFolder.hpp"
#include "engine/platform/desktop/FolderOwnLevelStorage.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace shardsight::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A disc in two colours on a transparent ground.
maker::Image Disc(float hue) {
  maker::Image image(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      if (std::hypot(dx, dy) < 26.0f) image.at(x, y) = {hue, dx * dy > 0 ? 0.8f : 0.2f, 0.3f, 1.0f};
    }
  }
  return image;
}

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FolderOwnLevelStorage, KeepsLevelFilesInTheOrderKeptAndSurvivesTheirLink) {
  TempFolder data;
  FolderOwnLevelStorage storage(data.path());
  EXPECT_TRUE(storage.keys().empty());
  const maker::LevelMesh first = maker::make_own_level(Disc(0.9f), 200);
  const maker::LevelMesh second = maker::make_own_level(Disc(0.1f), 200);
  const std::string a = maker::own_level_key(first), b = maker::own_level_key(second);
  storage.write(a, first);
  storage.write(b, second);
  storage.write(a, first);  // kept again: keeps its place
  EXPECT_THAT(storage.keys(), ElementsAre(a, b));

  // The file is the glb of the mesh, and what is read back makes the same link and so the same
  // file again, through the link.
  const auto file = Bytes(storage.file_of(a));
  EXPECT_EQ(file, maker::encode_glb(first, a));
  const std::string link = maker::encode_level_link(storage.read(a));
  EXPECT_EQ(link, maker::encode_level_link(first));
  EXPECT_EQ(maker::encode_glb(maker::decode_level_link("#level=" + link), a), file);

  storage.remove(a);
  EXPECT_THAT(storage.keys(), ElementsAre(b));
  FolderOwnLevelStorage again(data.path());
  EXPECT_THAT(again.keys(), ElementsAre(b));
}

TEST(FolderOwnLevelStorage, ABrokenFileIsRefusedWithItsNameAndNoKeyReachesOutside) {
  TempFolder data;
  data.write("own-levels/u0123456789.glb", "glTF but not really");
  data.write("own-levels/notes.txt", "a player's own file");
  FolderOwnLevelStorage storage(data.path());
  EXPECT_THAT(storage.keys(), ElementsAre("u0123456789"));
  try {
    storage.read("u0123456789");
    FAIL() << "a broken file was read";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("u0123456789.glb"));
  }
  for (const char* key : {"../prefs", "u0123456789/../../x", "U0123456789", "u012345678"}) {
    EXPECT_THROW(storage.read(key), std::runtime_error) << key;
    EXPECT_THROW(storage.write(key, maker::LevelMesh{}), std::runtime_error) << key;
  }
  EXPECT_TRUE(std::filesystem::exists(data.path() / "own-levels/notes.txt"));
}

}  // namespace
}  // namespace shardsight::engine
