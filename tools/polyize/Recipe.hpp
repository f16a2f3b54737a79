// The level recipe: how every shipped level file is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shardsight::tools {

struct RecipeLevel {
  std::string folder;  // the pack's folder name
  std::string name;    // the file name without ".glb", e.g. "00-apple"
  std::string source;  // "U+1F34E" for an emoji, else a PNG path relative to the recipe
  std::uint32_t seed = 1;
  int triangles = 0;
};

// One level a line: folder, name, source, seed, triangles, separated by blanks; '#' starts a
// comment. Throws naming the file and line of the first bad line.
std::vector<RecipeLevel> read_recipe(const std::string& path);

}  // namespace shardsight::tools
