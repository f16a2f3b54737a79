// Pictures handed to the desktop game from outside.
#include "app/desktop/OwnPictures.hpp"

#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"
#include "engine/render/GltfLoader.hpp"
#include "game/own/OwnLevels.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"
#include "maker/Photo.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace shardsight::app {

engine::PictureArrival picture_from_file(const std::string& path) {
  engine::PictureArrival arrival;
  arrival.name = std::filesystem::path(path).filename().string();
  try {
    arrival.picture = engine::decode_picture_file(path);
  } catch (const std::exception& e) {
    arrival.error = e.what();
  }
  return arrival;
}

void import_picture(const std::string& path) {
  engine::PictureArrival arrival = picture_from_file(path);
  if (arrival.picture) {
    try {
      const maker::LevelMesh mesh = maker::make_own_level(
          maker::frame_picture(*arrival.picture, {}), maker::kOwnLevelTriangles[kImportDifficulty]);
      const std::string key = maker::own_level_key(mesh);
      // What is kept must be a level the game plays: the loader's checks before the write.
      const engine::Template check = engine::load_level_template(maker::encode_glb(mesh, key), key);
      if (!check.fault.empty()) throw std::runtime_error(check.fault);
      engine::own_level_storage().write(key, mesh);
      std::printf("shardsight: kept your picture as level %s: %zu triangles\n", key.c_str(),
                  mesh.triangle_count());
      std::printf("shardsight: the link of level %s: %s\n", key.c_str(),
                  game::OwnLevels::LevelLink(mesh).c_str());
      std::printf("shardsight: in the installed game: %s\n",
                  game::OwnLevels::AppLink(mesh).c_str());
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
