// The packaged sprites, sounds, fonts and themes.
#include "scene/ContentLibrary.hpp"

#include "engine/Log.hpp"
#include "engine/platform/AudioClip.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Texture.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace shardsight::scene {
namespace {

// Turns asset names into files below root_, and the theme list into game::Theme values. Sprites
// pass through a cache that themes() shares with direct callers of sprite(), so a theme icon and a
// scene image of the same name use one texture. Faults are handled in two ways: a sprite that is
// absent or fails to load is logged and left null, while a fault in the theme text or a colour
// throws and names the entry.
constexpr const char* kThemesFile = "themes.json";

// "#RRGGBB" or "#RRGGBBAA".
engine::Color parse_color(const std::string& text, const std::string& where) {
  const bool valid = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  // Must come before the loop: with only whole pairs of hex digits left, std::stoi cannot throw an
  // error that lacks the theme's place.
  if (!valid) {
    throw std::runtime_error(std::string{kThemesFile} + ": " + where + " is '" + text +
                             "', not a colour like #RRGGBB");
  }
  engine::Color color{1.0f};
  // Seven characters give i = 0 to 2, so alpha keeps the 1.0 set above; nine also give i = 3.
  // "#FF8000" becomes 1.0, about 0.502 and 0.0.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    color[static_cast<int>(i)] =
        static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
  }
  return color;
}

}  // namespace

std::shared_ptr<const engine::Texture> ContentLibrary::sprite(const std::string& name) {
  if (auto found = sprites_.find(name); found != sprites_.end()) return found->second;
  std::shared_ptr<const engine::Texture> texture;
  const std::string path = (root_ / "sprites" / (name + ".png")).string();
  try {
    texture = std::make_shared<engine::Texture>(engine::Image::load_png(path), name);
  } catch (const std::exception& e) {
    engine::log_error("content", e.what());
  }
  // A failed load is stored too, as null, so later requests for that name neither read the file
  // nor log again.
  sprites_[name] = texture;
  return texture;
}

std::vector<std::string> ContentLibrary::sprite_names() const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(root_ / "sprites", error)) {
    if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<engine::AudioClip> ContentLibrary::sound(const std::string& name) const {
  return engine::AudioClip::load((root_ / "sounds" / (name + ".ogg")).string());
}

std::vector<game::Theme> ContentLibrary::themes() {
  const std::optional<std::string> text = engine::resources().load_text("themes");
  if (!text) throw std::runtime_error(std::string{kThemesFile} + " is missing");
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string{kThemesFile} + ": " + e.what());
  }
  // contains() is false for a document that is not an object, so a bare array ends in the error
  // below as well. The conditional yields a temporary, which the const reference keeps alive.
  const nlohmann::json& list = document.contains("themes") ? document["themes"] : nlohmann::json{};
  if (!list.is_array() || list.empty()) {
    throw std::runtime_error(std::string{kThemesFile} + ": \"themes\" must be a list of themes");
  }
  std::vector<game::Theme> themes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const std::string where = "themes[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      throw std::runtime_error(std::string{kThemesFile} + ": " + where + " is not a theme object");
    }
    // The entry is const, and operator[] on a const object needs the key to exist, so contains()
    // has to be asked first.
    auto text_of = [&](const char* key) {
      if (!entry.contains(key) || !entry[key].is_string()) {
        throw std::runtime_error(std::string{kThemesFile} + ": " + where + " has no text \"" + key +
                                 "\"");
      }
      return entry[key].get<std::string>();
    };
    auto color_of = [&](const char* key) { return parse_color(text_of(key), where + "." + key); };
    auto sprite_of = [&](const char* key) {
      const std::string name = text_of(key);
      // Checked before sprite() so that the log names the theme and key at fault; the theme is
      // still built, with a null sprite.
      if (!std::filesystem::exists(root_ / "sprites" / (name + ".png"))) {
        engine::log_error("content", std::string{kThemesFile} + ": " + where + "." + key +
                                         " names the sprite '" + name + "', which is not there");
        return std::shared_ptr<const engine::Texture>{};
      }
      return sprite(name);
    };
    game::Theme theme;
    // The name may be left out, giving for example "themes[0]", but one that is present and not
    // text throws.
    theme.name = entry.contains("name") ? text_of("name") : where;
    theme.backgroundColor = color_of("backgroundColor");
    theme.foregroundColor = color_of("foregroundColor");
    theme.textColor = color_of("textColor");
    theme.headerButtonColor = color_of("headerButtonColor");
    theme.tutorialHandColor = color_of("tutorialHandColor");
    theme.goldColor = color_of("goldColor");
    theme.premiumGradientStartColor = color_of("premiumGradientStartColor");
    theme.premiumGradientEndColor = color_of("premiumGradientEndColor");
    theme.themeIcon = sprite_of("themeIcon");
    theme.premiumBuyButtonSprite = sprite_of("premiumBuyButtonSprite");
    themes.push_back(std::move(theme));
  }
  return themes;
}

}  // namespace shardsight::scene
