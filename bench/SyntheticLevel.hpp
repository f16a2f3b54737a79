// Level objects made in code: flat pictures of any number of triangles, shaped as level files are.
#pragma once

#include "engine/scene/Template.hpp"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace shardsight::game {
class LevelsManager;
}

namespace shardsight::bench {

// A picture of exactly `triangles` triangles (each with vertices of its own, as the content
// tools write them) tiling a square 4.4 units across in the z = 0 plane, centred on the origin.
engine::Template synthetic_level(std::size_t triangles);

// Makes the first free pack play `templates` instead of its folder's files (slot i is the pack's
// level i); the rest of the pack's twelve slots repeat the last one.
void replace_first_pack(game::LevelsManager& levels, std::vector<engine::Template> templates);

// A catalogue of `packs` free packs and no premium ones; the menu shows 13 × packs − 1 items.
void replace_catalogue(game::LevelsManager& levels, std::size_t packs);

}  // namespace shardsight::bench
