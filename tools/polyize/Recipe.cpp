// Recipe parsing.
#include "polyize/Recipe.hpp"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace shardsight::tools {

// Reads a recipe line by line into levels, in file order, and throws at the first bad line with
// its path and number. Each line is checked completely before it is added, so a returned list
// holds valid entries only.
std::vector<RecipeLevel> read_recipe(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open the recipe");
  std::vector<RecipeLevel> levels;
  std::set<std::string> seen;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    RecipeLevel level;
    // Read wider than the 32 bits it is stored in, so that -1 or 4294967296 is seen and refused
    // instead of wrapping.
    long long seed = 0;
    // A line that is blank, or was only a comment, has no first field and is skipped.
    if (!(fields >> level.folder)) continue;
    if (!(fields >> level.name >> level.source >> seed >> level.triangles))
      throw std::runtime_error(where + "expected: folder name source seed triangles");
    std::string extra;
    if (fields >> extra) throw std::runtime_error(where + "unexpected \"" + extra + "\"");
    if (seed < 0 || seed > 0xFFFFFFFFll) throw std::runtime_error(where + "seed out of range");
    if (level.triangles < 2) throw std::runtime_error(where + "too few triangles");
    // Folder and name together make the output path, so a repeat would overwrite an earlier level.
    if (!seen.insert(level.folder + "/" + level.name).second)
      throw std::runtime_error(where + level.folder + "/" + level.name + " appears twice");
    level.seed = static_cast<std::uint32_t>(seed);
    levels.push_back(level);
  }
  return levels;
}

}  // namespace shardsight::tools
