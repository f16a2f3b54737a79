// Packaged resources read from a content folder: level folders, texts and path safety.
#include "LevelFileBuilder.hpp"
#include "TempFolder.hpp"
#include "engine/Log.hpp"
#include "engine/platform/ContentResources.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/scene/Scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Keeps the order of the templates, so the matchers check the order of the levels as well as their
// names.
std::vector<std::string> names_of(const std::vector<Template>& templates) {
  std::vector<std::string> names;
  for (const auto& t : templates) names.push_back(t.name);
  return names;
}

class ContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed.
    previous_sink =
        set_log_sink([this](LogLevel, const std::string& line) { logged.push_back(line); });
    scene.load([](Scene&) {});
  }
  void TearDown() override { set_log_sink(previous_sink); }

  void write_level(const std::string& relative) {
    LevelFileBuilder::one_triangle().write(folder.path() / relative);
  }

  // Declared before content, which takes its path while being constructed.
  TempFolder folder;
  ContentResources content{folder.path()};
  Scene scene;
  std::vector<std::string> logged;
  LogSink previous_sink;
};

}  // namespace

TEST_F(ContentFolder, LevelsComeInByteOrderOfTheirFileNamesAndOtherFilesAreIgnored) {
  // Byte order puts digits before capital letters, so "Z-last" follows "10-b". The files are
  // written out of order, and "05-E.GLB" shows that the case of the extension does not matter.
  for (const char* name : {"10-b.glb", "02-a.glb", "03-c.gltf", "05-E.GLB", "Z-last.glb"}) {
    write_level(std::string("PolyObjects/Free/cats/") + name);
  }
  folder.write("PolyObjects/Free/cats/notes.txt", "not a level");
  folder.write("PolyObjects/Free/cats/01-a.glb.bak", "an old level");
  // A level in a folder below is not picked up. By its name it would have come first, so the lists
  // below would show it.
  write_level("PolyObjects/Free/cats/inner/00-inner.glb");

  const FolderTemplates read = content.load_templates("PolyObjects/Free/cats", 12);
  EXPECT_THAT(names_of(read.templates), ElementsAre("02-a", "03-c", "05-E", "10-b", "Z-last"));
  EXPECT_EQ(read.unread, 0u);
  EXPECT_THAT(names_of(content.load_templates("PolyObjects/Free/cats/", 12).templates),
              ElementsAre("02-a", "03-c", "05-E", "10-b", "Z-last"));
}

// A stick from a Mac carries "._<name>" beside every file; a pack that counted them would shift
// each level by one, and its stars would belong to other pictures.
TEST_F(ContentFolder, HiddenFilesAreNoLevels) {
  for (const char* name : {"00-apple.glb", "01-pear.glb"}) write_level(std::string("pack/") + name);
  // The length is passed because the text begins with a zero byte, where a plain C string would
  // end and leave the file empty.
  folder.write("pack/._00-apple.glb", std::string("\0\x05\x16\x07Mac OS X", 12));
  folder.write("pack/.hidden.gltf", "{}");
  const FolderTemplates read = content.load_templates("pack", 12);
  EXPECT_THAT(names_of(read.templates), ElementsAre("00-apple", "01-pear"));
  EXPECT_EQ(read.unread, 0u);
  EXPECT_THAT(logged, IsEmpty());
}

TEST_F(ContentFolder, FilesPastTheCountAreNamedButNeverRead) {
  // Past the count, files that would fail are never read: nothing says they are broken.
  for (int i = 0; i < 30; ++i) {
    // The leading zero makes byte order agree with the numbers; without it "10-x" would come
    // before "2-x" and other files would fall inside the count.
    folder.write("pack/" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "-x.glb",
                 "not a level");
  }
  // The first two broken files are overwritten with real levels, so only those past the count
  // remain unreadable.
  write_level("pack/00-x.glb");
  write_level("pack/01-x.glb");
  const FolderTemplates read = content.load_templates("pack", 2);
  EXPECT_THAT(names_of(read.templates), ElementsAre("00-x", "01-x"));
  for (const Template& level : read.templates) EXPECT_EQ(level.fault, "");
  // Thirty files less the two loaded leave 28 unread, but only the first eight of them are named,
  // "02-x" to "09-x".
  EXPECT_EQ(read.unread, 28u);
  EXPECT_THAT(read.unread_names, ElementsAre("02-x.glb", "03-x.glb", "04-x.glb", "05-x.glb",
                                             "06-x.glb", "07-x.glb", "08-x.glb", "09-x.glb"));
}

TEST_F(ContentFolder, MissingFolderHasNoLevels) {
  EXPECT_THAT(content.load_templates("PolyObjects/Free/none", 12).templates, IsEmpty());
  // A plain file at the folder's path gives an empty list too, not an exception.
  folder.write("PolyObjects/Free/file", "a file where a folder should be");
  EXPECT_THAT(content.load_templates("PolyObjects/Free/file", 12).templates, IsEmpty());
}

TEST_F(ContentFolder, BrokenLevelKeepsItsPlaceAndFailsOnlyWhenUsed) {
  write_level("pack/00-ok.glb");
  folder.write("pack/01-broken.glb", "glTF\x02");
  LevelFileBuilder without_colours = LevelFileBuilder::one_triangle();
  // This file is sound glTF and lacks only the vertex colours, so it gets past parsing and must be
  // caught by the check of its contents.
  without_colours.model.meshes[0].primitives[0].attributes.erase("COLOR_0");
  without_colours.write(folder.path() / "pack/02-grey.gltf");
  // Writing a level inside it makes "03-folder.glb" a directory that carries a level's extension.
  write_level("pack/03-folder.glb/00-inner.glb");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a loader
  // that opened it like an ordinary file would hang the test.
  ASSERT_EQ(mkfifo((folder.path() / "pack/04-pipe.glb").c_str(), 0600), 0);
  write_level("pack/05-ok.gltf");

  std::vector<Template> templates;
  ASSERT_NO_THROW(templates = content.load_templates("pack", 12).templates);
  // Loading neither throws nor logs for the broken files; each template carries its own fault
  // until someone uses it.
  EXPECT_THAT(logged, IsEmpty());
  ASSERT_THAT(names_of(templates),
              ElementsAre("00-ok", "01-broken", "02-grey", "03-folder", "04-pipe", "05-ok"));

  // The good levels at both ends still work and keep their indices, so the four broken ones
  // between them shift nothing.
  EXPECT_NE(scene.instantiate(templates[0]).get_component<MeshFilter>(), nullptr);
  EXPECT_NE(scene.instantiate(templates[5]).get_component<MeshFilter>(), nullptr);
  const std::string pack = (folder.path() / "pack").string();
  const std::string faults[] = {"", pack + "/01-broken.glb: is not valid glTF",
                                pack + "/02-grey.gltf: primitive 0 of mesh 0 has no COLOR_0",
                                pack + "/03-folder.glb: is a directory, not a level file",
                                pack + "/04-pipe.glb: is not a regular file"};
  // Levels 0 and 5 are sound, so only 1 to 4 are checked. The empty first entry of faults keeps
  // its indices in step with the templates.
  for (std::size_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(faults[i]);
    EXPECT_THAT(templates[i].fault, HasSubstr(faults[i]));
    EXPECT_THROW(scene.instantiate(templates[i]), std::runtime_error);
  }
}

TEST_F(ContentFolder, TextIsFoundWhateverItsExtensionPreferringXmlThenJsonThenTxt) {
  struct Case {
    std::vector<std::string> files;
    std::optional<std::string> found;
  };
  // The files are listed out of the order of preference, so the first one written is not simply
  // the one found. Among unknown extensions the first by name wins, "abc" before "zzz", and "XML"
  // counts as "xml". A name with no extension, with a second one after it, or with more text
  // before the dot does not match.
  const Case cases[] = {
      {{"LStrings.txt", "LStrings.json", "LStrings.xml"}, "LStrings.xml"},
      {{"LStrings.txt", "LStrings.json"}, "LStrings.json"},
      {{"LStrings.csv", "LStrings.txt"}, "LStrings.txt"},
      {{"LStrings.zzz", "LStrings.abc"}, "LStrings.abc"},
      {{"LStrings.XML", "LStrings.json"}, "LStrings.XML"},
      {{"LStrings", "LStrings.xml.bak", "LStrings-old.xml", "Other.xml"}, std::nullopt},
      {{}, std::nullopt},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets a folder of its own, texts0, texts1 and so on, so files from one case cannot
    // answer for the next.
    const std::string texts = "texts" + std::to_string(n++);
    // Each file holds its own name, so the text tells which file was read.
    for (const auto& file : c.files) folder.write(texts + "/" + file, file);
    EXPECT_EQ(content.load_text(texts + "/LStrings"), c.found) << texts;
  }
  EXPECT_EQ(content.load_text("missing/LStrings"), std::nullopt);
}

TEST_F(ContentFolder, TextIsReadByteForByte) {
  // Mixed line endings and characters beyond ASCII would show any newline translation or
  // re-encoding on the way.
  const std::string text = "<root>\r\n  <s id=\"1\">Größe \xE2\x98\x85</s>\n</root>\n";
  folder.write("localized_texts/LStrings.xml", text);
  EXPECT_EQ(content.load_text("localized_texts/LStrings"), text);
}

TEST_F(ContentFolder, PathsLeavingTheContentFolderAreRejected) {
  folder.write("inside/secret.txt", "no");
  // The root is one folder below the written file, so "../secret" names a text that really exists.
  // Reading it would succeed if the path were not refused, and "a/.." is refused although it leads
  // back only to the root itself.
  ContentResources nested{folder.path() / "inside" / "content"};
  for (const char* path : {"../secret", "a/../../secret", "a/..", "..", "/etc/passwd", "/tmp"}) {
    SCOPED_TRACE(path);
    try {
      (void)nested.load_text(path);
      ADD_FAILURE() << "load_text accepted " << path;
    } catch (const std::invalid_argument& e) {
      // The message must quote the path as it was passed in, not a resolved form of it.
      EXPECT_THAT(e.what(), HasSubstr(std::string("resource path '") + path + "'"));
      EXPECT_THAT(e.what(), HasSubstr("content folder"));
    }
    // Folders of levels go by the same rule as texts.
    EXPECT_THROW((void)nested.load_templates(path, 12), std::invalid_argument);
  }
}
