// Pictures handed to the desktop game from outside.
#include "app/desktop/OwnPictures.hpp"

#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/render/GltfLoader.hpp"
#include "game/own/OwnLevels.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace shardsight::app {

engine::PictureArrival picture_from_file(const std::string& path) {
  engine::PictureArrival arrival;
  arrival.name = std::filesystem::path(path).filename().string();
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
  if (!data) {
    arrival.error = "not a PNG or JPEG picture (" + std::string(stbi_failure_reason()) + ")";
    return arrival;
  }
  maker::Image image(w, h);
  const unsigned char* p = data.get();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, p += 4) {
      const float a = p[3] / 255.0f;
      image.at(x, y) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    }
  }
  arrival.picture = std::move(image);
  return arrival;
}

void import_picture(const std::string& path) {
  engine::PictureArrival arrival = picture_from_file(path);
  if (arrival.picture) {
    try {
      const maker::LevelMesh mesh =
          maker::make_own_level(*arrival.picture, maker::kOwnLevelTriangles[kImportDifficulty]);
      const std::string key = maker::own_level_key(mesh);
      // What is kept must be a level the game plays: the loader's checks before the write.
      const engine::Template check = engine::load_level_template(maker::encode_glb(mesh, key), key);
      if (!check.fault.empty()) throw std::runtime_error(check.fault);
      engine::own_level_storage().write(key, mesh);
      std::printf("shardsight: kept your picture as level %s: %zu triangles\n", key.c_str(),
                  mesh.triangle_count());
      std::printf("shardsight: the link of level %s: %s\n", key.c_str(),
                  game::OwnLevels::LevelLink(mesh).c_str());
      std::fflush(stdout);
      return;
    } catch (const std::exception& e) {
      arrival.picture.reset();
      arrival.error = e.what();
    }
  }
  engine::services().deliver_picture(std::move(arrival));
}

}  // namespace shardsight::app
