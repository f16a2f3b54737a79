// The desktop's own levels on disk: ordinary level files in the order kept, read back through
// the level loader, and a level that survives its link bit for bit.
#include "TempFolder.hpp"
#include "engine/platform/Refusal.hpp"
#include "engine/platform/desktop/FolderOwnLevelStorage.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>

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
      // The centre, 31.5, lies between pixels, so dx and dy are never zero and their product
      // always has a sign. It is positive in two opposite quarters, which get green 0.8, and
      // negative in the other two, which get 0.2. At a radius of 26 the disc spans pixels 6 to 57
      // and leaves a clear margin. The hue sets only the red channel, which is how the tests get
      // different levels.
      if (std::hypot(dx, dy) < 26.0f) image.at(x, y) = {hue, dx * dy > 0 ? 0.8f : 0.2f, 0.3f, 1.0f};
    }
  }
  return image;
}

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
  // vector, not an error.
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
  // If a repeated write moved the level to the end, the list would read b, a.
  storage.write(a, first);  // kept again: keeps its place
  EXPECT_THAT(storage.keys(), ElementsAre(a, b));

  // The file is the glb of the mesh, and what is read back makes the same link and so the same
  // file again, through the link.
  const auto file = Bytes(storage.file_of(a));
  EXPECT_EQ(file, maker::encode_glb(first, a));
  const std::string link = maker::encode_level_link(storage.read(a));
  EXPECT_EQ(link, maker::encode_level_link(first));
  // The decoder is given the link behind "#level=", which the encoder does not add. Equal bytes at
  // the end show that the mesh lost nothing on the way through the link.
  EXPECT_EQ(maker::encode_glb(maker::decode_level_link("#level=" + link), a), file);

  storage.remove(a);
  EXPECT_THAT(storage.keys(), ElementsAre(b));
  // A second storage on the same folder starts from what is on disk, so this shows that the
  // removal and the order outlive the object.
  FolderOwnLevelStorage again(data.path());
  EXPECT_THAT(again.keys(), ElementsAre(b));
}

TEST(FolderOwnLevelStorage, ABrokenFileIsRefusedWithItsNameAndNoKeyReachesOutside) {
  TempFolder data;
  data.write("own-levels/u0123456789.glb", "glTF but not really");
  data.write("own-levels/notes.txt", "a player's own file");
  FolderOwnLevelStorage storage(data.path());
  // Listing goes by file name alone: the broken level is still listed, its fault appears only on
  // reading, and the text file is passed over.
  EXPECT_THAT(storage.keys(), ElementsAre("u0123456789"));
  try {
    storage.read("u0123456789");
    FAIL() << "a broken file was read";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("u0123456789.glb"));
  }
  // Two keys try to climb out of the folder, one has a capital U, and the last has nine digits
  // where the accepted key above has ten. Reading and writing must both refuse them.
  for (const char* key : {"../prefs", "u0123456789/../../x", "U0123456789", "u012345678"}) {
    EXPECT_THROW(storage.read(key), std::runtime_error) << key;
    EXPECT_THROW(storage.write(key, maker::LevelMesh{}), std::runtime_error) << key;
  }
  EXPECT_TRUE(std::filesystem::exists(data.path() / "own-levels/notes.txt"));
}

std::vector<std::string> Parts(const std::filesystem::path& folder) {
  std::vector<std::string> parts;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".part") parts.push_back(entry.path().filename().string());
  return parts;
}

TEST(FolderOwnLevelStorage, CopiesOfTheGameKeepingAtOnceAllKeepTheirLevelsInTheOrder) {
  TempFolder data;
  constexpr int kCopies = 4, kEach = 6;
  std::vector<maker::LevelMesh> meshes;
  // The red value i / 24 differs for each of the 24 discs, so that each level gets a key of its
  // own; the count of listed keys below relies on it.
  for (int i = 0; i < kCopies * kEach; ++i)
    meshes.push_back(maker::make_own_level(Disc(static_cast<float>(i) / (kCopies * kEach)), 200));
  // Sized before the threads start, and each thread writes only its own entry, so no lock is
  // needed.
  std::vector<std::string> faults(kCopies);
  std::vector<std::thread> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    copies.emplace_back([&, copy] {
      FolderOwnLevelStorage storage(data.path());  // each copy its own, as each process has
      // An exception leaving a thread's function would end the whole test program, so it is kept
      // as text and compared after the join.
      try {
        for (int i = 0; i < kEach; ++i) {
          // Each copy takes its own six meshes: copy 1 writes 6 to 11.
          const maker::LevelMesh& mesh = meshes[copy * kEach + i];
          storage.write(maker::own_level_key(mesh), mesh);
        }
      } catch (const std::exception& e) {
        faults[copy] = e.what();
      }
    });
  }
  for (std::thread& copy : copies) copy.join();
  EXPECT_EQ(faults, std::vector<std::string>(kCopies));
  // Every level is listed in the order file, not only found beside it.
  std::ifstream order(data.path() / "own-levels/order");
  std::set<std::string> listed;
  for (std::string line; std::getline(order, line);) listed.insert(line);
  // The set merges repeated lines, so the size matches only if all 24 keys are there. An entry
  // lost when two copies rewrote the order at once would show here.
  EXPECT_EQ(listed.size(), meshes.size());
  for (const maker::LevelMesh& mesh : meshes) EXPECT_TRUE(listed.count(maker::own_level_key(mesh)));
  EXPECT_THAT(Parts(data.path() / "own-levels"), ::testing::IsEmpty());
}

TEST(FolderOwnLevelStorage, WhatABrokenOffWriteLeftIsRemovedAndAFailedWriteLeavesNothing) {
  TempFolder data;
  data.write("own-levels/u0123456789.glb.part", std::string(4096, 'x'));  // an older copy's
  data.write("own-levels/order.part", "u0123456789\n");
  data.write("own-levels/order.4242.part", "u0123456789\n");
  // Opening the storage is enough to clear the leftovers, whether or not their names carry a
  // number before ".part".
  FolderOwnLevelStorage storage(data.path());
  EXPECT_THAT(Parts(data.path() / "own-levels"), ::testing::IsEmpty());

  // A write that cannot land (a folder where the file goes) says why and leaves no part behind.
  const maker::LevelMesh mesh = maker::make_own_level(Disc(0.4f), 200);
  const std::string key = maker::own_level_key(mesh);
  // Makes a directory at the very path of the level file, so the finished file cannot be put in
  // place.
  std::filesystem::create_directories(storage.file_of(key));
  // Placed after the storage was opened, so the clearing on opening cannot have removed it; it
  // must be gone after the failed write.
  data.write("own-levels/" + key + ".glb.77.part", "left by a crash");
  try {
    storage.write(key, mesh);
    FAIL() << "written over a folder";
  } catch (const RefusedError& e) {
    EXPECT_THAT(e.what(), HasSubstr(key + ".glb"));
  }
  EXPECT_THAT(Parts(data.path() / "own-levels"), ::testing::IsEmpty());
}

TEST(FolderOwnLevelStorage, KeepingSaysWhenOwnLevelsIsNoFolder) {
  TempFolder data;
  data.write("own-levels", "a file where the folder goes");
  // Opening does not fail on this folder; the reason comes only with the first write, as a refusal
  // the caller can tell apart by its kind.
  FolderOwnLevelStorage storage(data.path());
  const maker::LevelMesh mesh = maker::make_own_level(Disc(0.6f), 200);
  try {
    storage.write(maker::own_level_key(mesh), mesh);
    FAIL() << "kept";
  } catch (const RefusedError& e) {
    EXPECT_EQ(e.refusal(), Refusal::NotAFolder) << e.what();
  }
  // Listing stays harmless where writing is refused: it gives no keys and does not throw.
  EXPECT_TRUE(storage.keys().empty());
}

TEST(FolderOwnLevelStorage, AnOrderFileThatIsHugeOrAFifoCostsNoMoreThanItsStart) {
  TempFolder data;
  const maker::LevelMesh first = maker::make_own_level(Disc(0.2f), 200);
  const maker::LevelMesh second = maker::make_own_level(Disc(0.8f), 200);
  const std::string a = maker::own_level_key(first), b = maker::own_level_key(second);
  {
    FolderOwnLevelStorage storage(data.path());
    storage.write(a, first);
    storage.write(b, second);
  }
  const auto order = data.path() / "own-levels/order";
  // The keys in reverse, then a gigabyte of nothing (sparse: it takes no room).
  data.write("own-levels/order", b + "\n" + a + "\n");
  // Growing the file fills it with zero bytes after the two keys. The keys must still come from
  // its start, with nothing from the zeros taken for a key.
  std::filesystem::resize_file(order, std::uintmax_t{1} << 30);
  FolderOwnLevelStorage huge(data.path());
  EXPECT_THAT(huge.keys(), ElementsAre(b, a));

  std::filesystem::remove(order);
  // As nobody writes to the pipe, an ordinary open for reading would wait for ever.
  ASSERT_EQ(::mkfifo(order.c_str(), 0600), 0);
  FolderOwnLevelStorage fifo(data.path());
  // With no order to read, the levels found in the folder are listed by name. The keys come from
  // the meshes, so the test uses min and max to learn which is first.
  EXPECT_THAT(fifo.keys(), ElementsAre(std::min(a, b), std::max(a, b)));  // by name
}

}  // namespace
}  // namespace shardsight::engine
