// The pages the game sends a player to.
#include "game/dialogs/StorePages.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Resources.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace shardsight::game {

// Turns the packaged JSON into two addresses, reading it afresh on each call and giving empty ones
// on failure.
StorePages StorePages::Read() {
  const std::optional<std::string> text = engine::resources().load_text("store");
  if (!text) return {};
  try {
    const nlohmann::json document = nlohmann::json::parse(*text);
    // A missing key gives the empty default, but a value that is not a string throws, so one bad
    // entry drops both pages.
    return {.rate = document.value("rate", std::string()),
            .crossPromo = document.value("crossPromo", std::string())};
  } catch (const nlohmann::json::exception& e) {
    engine::log_warning("store", std::string("store.json names no page: ") + e.what());
    return {};
  }
}

}  // namespace shardsight::game
