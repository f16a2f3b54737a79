// The packaged sprites, sounds, fonts and themes the scene assembly hands to its objects.
#pragma once

#include "game/look/Theme.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shardsight::engine {
class AudioClip;
class Texture;
}  // namespace shardsight::engine

namespace shardsight::scene {

class ContentLibrary {
 public:
  explicit ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

  // sprites/<name>.png, loaded once; a sprite that cannot be read is one line and none.
  std::shared_ptr<const engine::Texture> sprite(const std::string& name);
  // The name of every sprite there is, in name order.
  std::vector<std::string> sprite_names() const;
  // sounds/<name>.ogg; a sound that cannot be read is one line and none.
  std::shared_ptr<engine::AudioClip> sound(const std::string& name) const;
  std::string font() const { return (root_ / "fonts" / "DejaVuSans.ttf").string(); }
  std::string bold_font() const { return (root_ / "fonts" / "DejaVuSans-Bold.ttf").string(); }

  // Every theme of themes.json; throws with the file and the fault when it cannot be used.
  std::vector<game::Theme> themes();

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const engine::Texture>> sprites_;
};

}  // namespace shardsight::scene
