// A level handed out on the desktop: its link to the clipboard, its file to the downloads.
//
// Platform: desktop Linux through SDL2. Limits: the clipboard needs a window system (a headless
// run has none, and says the link instead); the download folder is the XDG one
// ($XDG_DOWNLOAD_DIR, else user-dirs.dirs, else ~/Downloads), else the home folder.
// Depends on SDL2.
#pragma once

#include "engine/platform/Services.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shardsight::engine {

// The desktop's LinkSharer: both forms, a line each, Copied; or Failed when there is no clipboard.
LinkShared copy_link_to_clipboard(const std::string& link, const std::string& app_link);

// Where exported files go; empty when neither a download folder nor a home folder is known.
std::filesystem::path download_folder(const char* xdg_download_dir, const char* xdg_config_home,
                                      const char* home);

// The desktop's FileExporter: the file written into download_folder(), its path returned. Only
// the last part of `name` is used, so no name reaches outside the folder.
std::string export_to_downloads(const std::string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace shardsight::engine
