// The link a browser opens for a store link of the game.
#include "engine/platform/web/StoreLink.hpp"

namespace shardsight::engine {

std::string browser_link(std::string_view url) {
  constexpr std::string_view store = "market://details?id=";
  if (!url.starts_with(store)) return std::string{url};
  return "https://play.google.com/store/apps/details?id=" + std::string{url.substr(store.size())};
}

}  // namespace shardsight::engine
