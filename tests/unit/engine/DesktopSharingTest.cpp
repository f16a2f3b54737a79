// Where the desktop exports a level, and what it writes there.
#include "TempFolder.hpp"
#include "engine/platform/desktop/DesktopSharing.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight;

namespace {

// A home with a Downloads folder, a Descargas folder listed in user-dirs.dirs and a folder of its
// own for XDG_DOWNLOAD_DIR.
struct Home {
  // root comes first because members are initialised in declaration order and the paths below are
  // built from root.path().
  TempFolder root;
  std::filesystem::path home = root.path() / "home";
  std::filesystem::path downloads = home / "Downloads";
  std::filesystem::path listed = home / "Descargas";
  std::filesystem::path xdg = root.path() / "xdg-downloads";

  Home() {
    for (const auto& folder : {downloads, listed, xdg}) std::filesystem::create_directories(folder);
    root.write("home/.config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\n");
  }
};

}  // namespace

// The three environment values go in as arguments, so this test leaves the process environment
// alone. Null stands for a variable that is not set.
TEST(DesktopSharing, TheDownloadFolderIsTheFirstOfTheXdgPlacesThatIsThere) {
  Home h;
  // The cases hold bare char pointers into these strings, so the strings need names that live as
  // long as the table.
  const std::string home = h.home.string();
  const std::string xdg = h.xdg.string();
  const std::string config = (h.home / ".config").string();
  // This folder is never created. The lookup therefore finds no user-dirs.dirs in it, although the
  // one under ~/.config is there.
  const std::string elsewhere = (h.root.path() / "no-config").string();
  struct Case {
    const char* what;
    const char* xdgDownloadDir;
    const char* xdgConfigHome;
    const char* home;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"XDG_DOWNLOAD_DIR first", xdg.c_str(), nullptr, home.c_str(), h.xdg},
      {"a relative XDG_DOWNLOAD_DIR is ignored", "Downloads", nullptr, home.c_str(), h.listed},
      {"user-dirs.dirs under ~/.config", nullptr, nullptr, home.c_str(), h.listed},
      {"user-dirs.dirs under XDG_CONFIG_HOME", nullptr, config.c_str(), home.c_str(), h.listed},
      {"no user-dirs.dirs: ~/Downloads", nullptr, elsewhere.c_str(), home.c_str(), h.downloads},
      {"no home: nowhere", nullptr, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::download_folder(c.xdgDownloadDir, c.xdgConfigHome, c.home), c.expected)
        << c.what;
  }
  // Without a Downloads folder the file lands in the home folder itself.
  std::filesystem::remove(h.downloads);
  EXPECT_EQ(engine::download_folder(nullptr, elsewhere.c_str(), home.c_str()), h.home);
}

TEST(DesktopSharing, ExportWritesTheBytesUnderTheLastPartOfTheNameOnly) {
  Home h;
  // export_to_downloads takes no folder, so the choice has to be steered through the real
  // environment.
  ASSERT_EQ(setenv("XDG_DOWNLOAD_DIR", h.xdg.c_str(), 1), 0);
  // The zero byte would end a C string early and 255 is not text, so only a binary write of the
  // full length brings all eight bytes back.
  const std::vector<std::uint8_t> bytes = {'g', 'l', 'T', 'F', 0, 1, 2, 255};
  // Both names must end at the same path. The second tries to climb two folders up, and only its
  // last part may count.
  for (const char* name : {"u0123456789.glb", "../../u0123456789.glb"}) {
    const std::string where = engine::export_to_downloads(name, bytes);
    EXPECT_EQ(where, (h.xdg / "u0123456789.glb").string()) << name;
    std::ifstream in(where, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes) << name;
  }
  // The last part of ".." is no file name, so there is nothing to write to and the export throws.
  EXPECT_THROW(engine::export_to_downloads("..", bytes), std::runtime_error);
  // The variable belongs to the whole process and would otherwise still name this test's temporary
  // folder in later tests.
  unsetenv("XDG_DOWNLOAD_DIR");
}
