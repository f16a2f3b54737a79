// Pictures handed to the desktop game from outside.
#include "app/desktop/OwnPictures.hpp"

#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/desktop/PictureDecoder.hpp"
#include "engine/render/GltfLoader.hpp"
#include "game/own/FaceCascadeFile.hpp"
#include "game/own/OwnLevels.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"
#include "maker/Photo.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace shardsight::app {

// Turns a picture file into an arrival and, for an import, the arrival into a stored level.
// Decoding failures are returned inside the arrival as text, so callers test its picture instead
// of catching. An import then runs decode, level making, a trial load and the write in that order;
// a failure caught on the way ends as a refused arrival delivered to the services, which must be
// installed by then.
engine::PictureArrival picture_from_file(const std::string& path,
                                         const engine::PictureLimits& limits) {
  engine::PictureArrival arrival;
  // Set before decoding, so a failed arrival still names its file: "/tmp/cat.png" gives "cat.png".
  arrival.name = std::filesystem::path(path).filename().string();
  try {
    arrival.picture = engine::decode_picture_file(path, limits);
  } catch (const engine::RefusedError& e) {
    arrival.error = e.what();
    arrival.refusal = e.refusal();
  } catch (const std::exception& e) {
    arrival.error = e.what();
  }
  return arrival;
}

namespace {

// As the preview would first make it: the square where the photo matters most.
maker::LevelMesh make_level(const maker::Image& picture) {
  try {
    const std::optional<maker::FaceCascade> cascade = game::LoadFaceCascade();
    // Without a cascade the list is empty and the crop is chosen from the picture alone.
    const std::vector<maker::Box> faces =
        cascade ? maker::find_faces(picture, *cascade) : std::vector<maker::Box>{};
    const maker::FrameOptions options{.crop = maker::important_square(picture, faces)};
    // The faces were found in the whole picture, so framed_boxes gets the same options as the crop
    // to match them to it. Difficulty 1 picks the second triangle count.
    return maker::make_own_level(maker::frame_picture(picture, options),
                                 maker::kOwnLevelTriangles[kImportDifficulty], 1,
                                 maker::framed_boxes(picture, options, faces));
  } catch (const std::exception& e) {
    throw engine::RefusedError(engine::Refusal::NothingInPicture, e.what());
  }
}

}  // namespace

void import_picture(const std::string& path) {
  engine::PictureArrival arrival = picture_from_file(path);
  if (arrival.picture) {
    try {
      const maker::LevelMesh mesh = make_level(*arrival.picture);
      const std::string key = maker::own_level_key(mesh);
      // What is kept must be a level the game plays: the loader's checks before the write.
      const engine::Template check = engine::load_level_template(maker::encode_glb(mesh, key), key);
      // Caught below, before anything has been written.
      if (!check.fault.empty()) throw engine::RefusedError(engine::Refusal::NotKept, check.fault);
      engine::own_level_storage().write(key, mesh);
      std::printf("shardsight: kept your picture as level %s: %zu triangles\n", key.c_str(),
                  mesh.triangle_count());
      std::printf("shardsight: the link of level %s: %s\n", key.c_str(),
                  game::OwnLevels::LevelLink(mesh).c_str());
      std::printf("shardsight: in the installed game: %s\n",
                  game::OwnLevels::AppLink(mesh).c_str());
      // Piped output is buffered, so flushing shows the lines before the game runs.
      std::fflush(stdout);
      return;
    } catch (const engine::RefusedError& e) {
      arrival.picture.reset();
      arrival.error = e.what();
      arrival.refusal = e.refusal();
    } catch (const std::exception& e) {
      arrival.picture.reset();
      arrival.error = e.what();
      // Failures without a refusal of their own, such as a throwing write, count as not kept.
      arrival.refusal = engine::Refusal::NotKept;
    }
  }
  // Reached only without a usable picture, since success returned above.
  engine::services().deliver_picture(std::move(arrival));
}

}  // namespace shardsight::app
