// A level file reads the files it names from its own folder only, regular files only, and never
// looks for them in the current directory; a file it must not read fails the level, at once.
#include "LevelFileTest.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace shardsight::engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Runs in `dir` as the current directory, and returns to where it was.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : previous_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~InDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

}  // namespace

TEST_F(LevelFile, BuffersAreReadOnlyFromRegularFilesOfTheLevelsOwnFolder) {
  const fs::path pack = folder.path() / "pack";
  const fs::path outside = folder.path() / "outside" / "secret.bin";
  const LevelFileBuilder level = LevelFileBuilder::one_triangle();
  level.write_external(folder.path() / "outside" / "placed.gltf", "secret.bin", outside);
  struct Case {
    const char* name;
    std::string uri;
    // Puts what the uri names in place; the level's own buffer bytes unless it says otherwise.
    std::function<void()> place;
    const char* fault;  // empty: the level loads
  };
  const Case cases[] = {
      {"beside it", "level.bin",
       [&] { level.write_external(pack / "x.gltf", "level.bin", pack / "level.bin"); }, ""},
      {"in a folder of its own folder", "bin/level.bin",
       [&] { level.write_external(pack / "x.gltf", "bin/level.bin", pack / "bin" / "level.bin"); },
       ""},
      {"above its folder", "../outside/secret.bin", [] {},
       "names the file \"../outside/secret.bin\", which lies outside the level's folder; a level "
       "reads only regular files of its own folder"},
      {"by an absolute path", outside.string(), [] {}, "which lies outside the level's folder"},
      {"through a link leading out", "link.bin",
       [&] { fs::create_symlink(outside, pack / "link.bin"); },
       "which lies outside the level's folder"},
      {"a FIFO, which would block the start for good", "pipe.bin",
       [&] { ASSERT_EQ(mkfifo((pack / "pipe.bin").c_str(), 0600), 0); },
       "names the file \"pipe.bin\", which is not a regular file"},
      {"a directory", "dir.bin", [&] { fs::create_directories(pack / "dir.bin"); },
       "names the file \"dir.bin\", which is a directory"},
      // The current directory holds it; the level's folder does not.
      {"only in the current directory", "secret.bin", [] {},
       "names the file \"secret.bin\", which does not exist"},
  };
  const InDirectory in_outside(outside.parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(pack);
    fs::create_directories(pack);
    c.place();
    const fs::path file = level.write_external(pack / "level.gltf", c.uri);
    if (*c.fault == '\0') {
      EXPECT_EQ(mesh_of(instantiate(file)).triangle_count(), 1u);
    } else {
      const std::string fault = fault_of(file);
      EXPECT_THAT(fault, StartsWith(file.string() + ": "));
      EXPECT_THAT(fault, HasSubstr(c.fault));
    }
  }
}

TEST_F(LevelFile, BuffersCountTowardsTheSizeLimitOfTheLevel) {
  const fs::path pack = folder.path() / "pack";
  const LevelFileBuilder level = LevelFileBuilder::one_triangle();
  const fs::path file = level.write_external(pack / "level.gltf", "huge.bin");
  { std::ofstream(pack / "huge.bin", std::ios::binary).put('\0'); }
  fs::resize_file(pack / "huge.bin", std::uintmax_t{17} << 20);
  EXPECT_THAT(fault_of(file), HasSubstr("names the file \"huge.bin\", which is 17825792 bytes; a "
                                        "level and the files it names may hold 16 MB at most"));
}

// A level file that is a link counts as lying where the link leads: one out of its folder would
// play a level (or show part of a text) from anywhere on the disk.
TEST_F(LevelFile, LevelFileThatLinksOutOfItsFolderIsRefusedUnread) {
  const fs::path pack = folder.path() / "pack";
  const fs::path outside = folder.path() / "outside";
  const LevelFileBuilder level = LevelFileBuilder::one_triangle();
  level.write(outside / "level.glb");
  level.write(pack / "01-real.glb");
  level.write(pack / "inner" / "level.glb");
  folder.write("outside/notes.txt", "{\"password\": \"hunter2\"");
  struct Case {
    const char* name;
    fs::path target;
    bool loads;
  };
  const Case cases[] = {
      {"to a level outside", outside / "level.glb", false},
      {"to a text outside", outside / "notes.txt", false},
      {"to a level outside, by a relative path", "../outside/level.glb", false},
      {"to a level beside it", "01-real.glb", true},
      {"to a level in a folder of its folder", pack / "inner" / "level.glb", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = pack / "00-link.glb";
    fs::remove(file);
    fs::create_symlink(c.target, file);
    if (c.loads) {
      EXPECT_EQ(mesh_of(instantiate(file)).triangle_count(), 1u);
    } else {
      EXPECT_EQ(fault_of(file), file.string() +
                                    ": is a link to a file outside its folder; a level reads only "
                                    "regular files of its own folder");
    }
  }
}
