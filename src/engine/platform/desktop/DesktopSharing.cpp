// A level handed out on the desktop.
#include "engine/platform/desktop/DesktopSharing.hpp"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace shardsight::engine {
namespace {

// XDG_DOWNLOAD_DIR="$HOME/Downloads" in user-dirs.dirs, the only form that file is written in.
std::filesystem::path from_user_dirs(const std::filesystem::path& file, const std::string& home) {
  // A file that cannot be opened makes the first getline fail, so a missing list gives an empty
  // path just like one with no usable entry.
  std::ifstream in(file);
  const std::string prefix = "XDG_DOWNLOAD_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    // The prefix is 18 characters, so a usable line has at least 19. Without that check a line
    // holding only the prefix would pass its opening quote off as the closing one, and the length
    // computed below would wrap around.
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') {
      continue;
    }
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // With home "/home/player", "$HOME/Downloads" loses its first 5 characters and becomes
    // "/home/player/Downloads".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // An empty or relative value is passed over and the search goes on, so the first absolute one
    // wins.
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

}  // namespace

LinkShared copy_link_to_clipboard(const std::string& link, const std::string& app_link) {
  // Without a web address the link already is the installed game's form.
  const std::string text = app_link == link ? link : link + "\n" + app_link;
  return SDL_SetClipboardText(text.c_str()) == 0 ? LinkShared::Copied : LinkShared::Failed;
}

std::filesystem::path download_folder(const char* xdg_download_dir, const char* xdg_config_home,
                                      const char* home) {
  std::error_code error;
  // A relative value is ignored. The error_code overload makes a folder that cannot be examined
  // count as absent instead of throwing.
  if (xdg_download_dir && xdg_download_dir[0] == '/' &&
      std::filesystem::is_directory(xdg_download_dir, error)) {
    return xdg_download_dir;
  }
  const std::string home_dir = home ? home : "";
  // An unset HOME and an empty one end here alike, before xdg_config_home is looked at.
  if (home_dir.empty()) return {};
  const std::filesystem::path config = xdg_config_home && xdg_config_home[0] == '/'
                                           ? std::filesystem::path(xdg_config_home)
                                           : std::filesystem::path(home_dir) / ".config";
  const std::filesystem::path listed = from_user_dirs(config / "user-dirs.dirs", home_dir);
  if (!listed.empty() && std::filesystem::is_directory(listed, error)) return listed;
  const std::filesystem::path downloads = std::filesystem::path(home_dir) / "Downloads";
  if (std::filesystem::is_directory(downloads, error)) return downloads;
  // Returned without checking that it exists; a bad home shows up when the export fails to write.
  return home_dir;
}

std::string export_to_downloads(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path folder = download_folder(
      std::getenv("XDG_DOWNLOAD_DIR"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (folder.empty()) throw std::runtime_error("no download or home folder is known (set HOME)");
  // "a/b.glb" becomes "b.glb", while "levels/" has an empty last part and is refused below.
  const std::filesystem::path leaf = std::filesystem::path(name).filename();
  if (leaf.empty() || leaf == "." || leaf == "..") {
    throw std::runtime_error("cannot export a file named \"" + name + "\"");
  }
  const std::filesystem::path file = folder / leaf;
  // A file of the same name already in the folder is replaced.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may only fail when they are pushed out. A stream stays failed once it has
  // failed, so the single check after the flush covers opening, writing and flushing.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

}  // namespace shardsight::engine
