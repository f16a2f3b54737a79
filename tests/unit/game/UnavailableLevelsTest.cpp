// Levels whose objects are missing or broken: said once when their pack is read, unavailable.
#include "ManagersScene.hpp"
#include "engine/platform/Platform.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using namespace shardsight;
using game::PolyObjectsLoader;
using test::LogCatcher;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Folders of `count` level objects, "00-x.glb" on; the ones listed in `broken` could not be read.
class LevelFolders : public engine::Resources {
 public:
  // `count` is the number of files in the folder and `broken` the indices of those that cannot be
  // built. An index at or past the caller's limit has no effect, as that file never becomes a
  // template.
  struct Folder {
    int count = 0;
    std::vector<int> broken;
  };
  std::map<std::string, Folder, std::less<>> folders;

  std::optional<std::string> load_text(std::string_view) override { return std::nullopt; }
  // Takes files in index order until `count` templates are held, then only tallies the rest. With
  // 14 files and a limit of 12, indices 0 to 11 become templates, `unread` ends at 2, and
  // "12-x.glb" and "13-x.glb" are the names kept.
  engine::FolderTemplates load_templates(std::string_view path, std::size_t count) override {
    engine::FolderTemplates read;
    const auto folder = folders.find(path);
    if (folder == folders.end()) return read;
    for (int i = 0; i < folder->second.count; ++i) {
      if (read.templates.size() == count) {
        // The tally goes on after names stop being kept, so the difference tells how many stay
        // unnamed: 28 unread files with 8 names leave the "20 more" of the crowded case.
        if (++read.unread <= engine::kUnreadNamesKept) {
          read.unread_names.push_back(std::to_string(i) + "-x.glb");
        }
        continue;
      }
      engine::Template level{.name = std::to_string(i), .build = [](engine::SceneObject&) {}};
      for (int b : folder->second.broken) {
        if (b != i) continue;
        // The fixed zero gives a two-digit number only for indices below 10, so a broken file that
        // is to be read must stay below that.
        level.fault = std::string(path) + "/0" + std::to_string(i) + "-x.glb: is not valid glTF.";
        // The closure keeps its own copy of the text, because `level` is moved into the list and
        // gone from here before anything can build it.
        level.build = [fault = level.fault](engine::SceneObject&) {
          throw std::runtime_error(fault);
        };
      }
      read.templates.push_back(std::move(level));
    }
    return read;
  }
};

class UnavailableLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto installed = std::make_unique<LevelFolders>();
    // Taken before ownership moves to the platform. The pointer lets a test change the folders
    // while they are installed, and is valid only as long as the platform keeps the resources.
    folders = installed.get();
    platform.emplace(engine::Platform{.resources = std::move(installed)});
  }

  LevelFolders* folders = nullptr;
  std::optional<engine::InstalledPlatform> platform;
};

}  // namespace

// The ids probe the edges: 5 is the first one past a folder of five files, 11 the pack's last
// level and 12 one past it, which is unavailable even when the folder holds more files.
TEST_F(UnavailableLevelsTest, EachFaultOfAPackIsOneLineWhenThePackIsRead) {
  struct Case {
    const char* name;
    LevelFolders::Folder folder;
    std::vector<std::string> lines;
    std::vector<bool> available;  // levels 0, 1, 5, 11, 12
  };
  const Case cases[] = {
      {"whole", {12, {}}, {}, {true, true, true, true, false}},
      {"missing",
       {0, {}},
       {"error: level: P holds no level files (is the folder missing?); the pack's 12 levels are "
        "unavailable"},
       {false, false, false, false, false}},
      {"short",
       {5, {}},
       {"error: level: P holds 5 level files; only the first 5 of the pack's 12 levels can be "
        "played"},
       {true, true, false, false, false}},
      // What lies past the twelfth file is never shown, so it is not read either: said once.
      {"broken",
       {14, {1, 5, 13}},
       {"warning: level: P holds 14 level files; a pack shows its first 12, not \"12-x.glb\" and "
        "\"13-x.glb\"",
        "error: level: P/01-x.glb: is not valid glTF; the level is unavailable",
        "error: level: P/05-x.glb: is not valid glTF; the level is unavailable"},
       {true, false, false, true, false}},
      {"crowded",
       {40, {}},
       {"warning: level: P holds 40 level files; a pack shows its first 12, not \"12-x.glb\", "
        "\"13-x.glb\", \"14-x.glb\", \"15-x.glb\", \"16-x.glb\", \"17-x.glb\", \"18-x.glb\", "
        "\"19-x.glb\" and 20 more"},
       {true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folders->folders = {{"P", c.folder}};
    PolyObjectsLoader loader("P");
    LogCatcher log;
    std::vector<bool> available;
    for (int id : {0, 1, 5, 11, 12}) available.push_back(loader.IsAvailable(id));
    loader.IsAvailable(1);
    loader.LoadObjects();  // read again, said again: once per reading, not per question
    EXPECT_EQ(available, c.available);
    // Two readings, the first question's and the explicit one, must each log the whole set. The
    // check is fatal because the loop below indexes the log by the expected lines.
    ASSERT_EQ(log.lines.size(), c.lines.size() * 2);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_THAT(log.lines[i], HasSubstr(c.lines[i]));
    }
  }
}

TEST_F(UnavailableLevelsTest, AvailableLevelReadsItsFolderOnceAndSaysNothing) {
  folders->folders = {{"P", {12, {}}}};
  PolyObjectsLoader loader("P");
  LogCatcher log;
  EXPECT_TRUE(loader.IsAvailable(3));
  EXPECT_EQ(loader.GetPolyObject(3).name, "3");
  // An id below the range is answered with false and, as the next check shows, without a log line.
  EXPECT_FALSE(loader.IsAvailable(-1));
  EXPECT_THAT(log.lines, IsEmpty());
}
