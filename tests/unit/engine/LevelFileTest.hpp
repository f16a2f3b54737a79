// A scene to build level objects in, and a folder to write level files to.
#pragma once

#include "LevelFileBuilder.hpp"
#include "TempFolder.hpp"
#include "engine/render/GltfLoader.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine = shardsight::engine;

// The public glTF samples, files this project did not write (their sources and licences:
// tests/fixtures/gltf/SOURCES.md).
inline const std::filesystem::path samples = std::filesystem::path(SHARDSIGHT_FIXTURES) / "gltf";

// The tolerance is absolute and applies to each component: for 3, a value of 3.000005 passes and
// 3.0001 does not. All three are checked even if the first is off.
inline void expect_near(engine::Vec3 actual, engine::Vec3 expected, const std::string& what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

inline void expect_near(engine::Color actual, engine::Color expected, const std::string& what) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

// Each test gets its own folder and scene. Members are destroyed in reverse order, so the scene
// goes before the folder that its files came from.
class LevelFile : public ::testing::Test {
 protected:
  // Runs before each test's body, so instantiate always meets a scene that has been loaded, though
  // with nothing in it.
  void SetUp() override {
    scene.load([](engine::Scene&) {});
  }

  engine::SceneObject& instantiate(const std::filesystem::path& file) {
    return scene.instantiate(engine::load_level_template(file));
  }

  // Returns the message of a fault met while making the objects. Loading stands outside the try,
  // so a file that fails there ends the test instead of passing as the expected fault; no fault at
  // all is recorded as a failure and gives an empty string.
  std::string fault_of(const std::filesystem::path& file) {
    const engine::Template level = engine::load_level_template(file);
    try {
      scene.instantiate(level);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    ADD_FAILURE() << file << " made a level object";
    return {};
  }

  // A missing filter or mesh throws, since there is nothing to refer to; gtest reports the
  // exception as a failure of that test and the object's name says where.
  static const engine::Mesh& mesh_of(const engine::SceneObject& object) {
    const auto* filter = object.get_component<engine::MeshFilter>();
    if (filter == nullptr || !filter->mesh()) throw std::logic_error("no mesh on " + object.name());
    return *filter->mesh();
  }

  // Throws only when there is no renderer; an empty list of materials is returned as it is.
  static const std::vector<std::shared_ptr<engine::Material>>& materials_of(
      const engine::SceneObject& object) {
    const auto* renderer = object.get_component<engine::MeshRenderer>();
    if (renderer == nullptr) throw std::logic_error("no renderer on " + object.name());
    return renderer->materials();
  }

  TempFolder folder;
  engine::Scene scene;
};
