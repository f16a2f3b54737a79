// Level objects made in code: flat pictures of any number of triangles, shaped as level files are.
#include "bench/SyntheticLevel.hpp"

#include "engine/render/LevelModel.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace shardsight::bench {

engine::Template synthetic_level(std::size_t triangles) {
  auto mesh = std::make_shared<engine::Mesh>();
  // Two triangles fill a cell, rounded up: 5 triangles need 3 cells, so the grid is 2 cells a side
  // and each step is 2.2.
  const std::size_t cells = (triangles + 1) / 2;
  const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(cells))));
  const float size = 4.4f;
  const float step = size / static_cast<float>(side);
  std::vector<std::uint32_t> indices;
  indices.reserve(triangles * 3);
  auto corner = [&](std::size_t cx, std::size_t cy) {
    return engine::Vec3{static_cast<float>(cx) * step - size * 0.5f,
                        static_cast<float>(cy) * step - size * 0.5f, 0.0f};
  };
  for (std::size_t t = 0; t < triangles; ++t) {
    // Cells fill row by row: on a grid 2 cells wide, triangle 4 falls in cell 2, which is column 0
    // of row 1.
    const std::size_t cell = t / 2;
    const std::size_t cx = cell % side, cy = cell / side;
    const engine::Vec3 a = corner(cx, cy), b = corner(cx + 1, cy), c = corner(cx + 1, cy + 1),
                       d = corner(cx, cy + 1);
    // Both halves share the diagonal a to c and wind the same way. An odd count leaves the last
    // used cell with its first half only.
    const engine::Vec3 corners[2][3] = {{a, b, c}, {a, c, d}};
    // Seven shades in turn, from 0 to 6/7, so that consecutive triangles differ in colour.
    const float shade = static_cast<float>(t % 7) / 7.0f;
    for (const engine::Vec3& p : corners[t % 2]) {
      // The index is taken before the position is added, so it names the vertex about to be
      // stored; no vertex is shared.
      indices.push_back(static_cast<std::uint32_t>(mesh->positions.size()));
      mesh->positions.push_back(p);
      mesh->normals.push_back({0.0f, 0.0f, -1.0f});
      mesh->colors.push_back({shade, 0.5f, 1.0f - shade, 1.0f});
    }
  }
  mesh->submeshes.push_back(std::move(indices));
  engine::LevelModel model{.mesh = mesh, .material_names = {"synthetic"}, .scale = {1, 1, 1}};
  // The model is captured by value, so the template can still build after this function has
  // returned.
  return {"synthetic " + std::to_string(triangles),
          [model](engine::SceneObject& root) { model.build(root); }};
}

// The list is taken by value because it is padded and then moved into the loader. The padding
// copies the last entry, which is why an empty list is refused first; a list longer than the pack
// is not cut.
void replace_first_pack(game::LevelsManager& levels, std::vector<engine::Template> templates) {
  if (templates.empty()) throw std::invalid_argument("a pack needs at least one level");
  if (levels.freePacks.empty()) throw std::logic_error("the catalogue has no free pack");
  game::FreePackData& pack = *levels.freePacks.front();
  while (templates.size() < game::PackData::packSize) templates.push_back(templates.back());
  // The pack makes its loader when the manager is created: fill it then, before first use.
  if (pack.levels.empty()) throw std::logic_error("replace the first pack after the scene loads");
  pack.levels.front().polyObjectsLoader->polyObjects = std::move(templates);
}

// With zero packs the catalogue ends up empty, and replace_first_pack() then throws.
void replace_catalogue(game::LevelsManager& levels, std::size_t packs) {
  levels.freePacks.clear();
  levels.premiumPacks.clear();
  for (std::size_t i = 0; i < packs; ++i) {
    levels.freePacks.push_back(std::make_unique<game::FreePackData>("synthetic"));
  }
}

}  // namespace shardsight::bench
