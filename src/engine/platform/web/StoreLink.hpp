// The link a browser opens for a store link of the game: the store's own app links
// ("market://details?id=...") lead nowhere in a browser, so they become the store's web page.
//
// Platform: any (plain C++, so the desktop's unit tests cover it).
#pragma once

#include <string>
#include <string_view>

namespace shardsight::engine {

// "market://details?id=com.x" gives "https://play.google.com/store/apps/details?id=com.x";
// any other link comes back as it is.
std::string browser_link(std::string_view url);

}  // namespace shardsight::engine
