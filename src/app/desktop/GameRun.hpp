// One run of the game: the platform set up from the options, the scene built, frames run.
#pragma once

#include "app/Options.hpp"

#include <filesystem>

namespace shardsight::app {

// The content folder: the option, else next to the binary, else the installation's.
std::filesystem::path find_content_dir(const Options& options);

// Returns the process's exit code.
int run_game(const Options& options);

}  // namespace shardsight::app
