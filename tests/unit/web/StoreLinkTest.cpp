// Store links as a browser opens them.
#include "engine/platform/web/StoreLink.hpp"

#include <gtest/gtest.h>

using shardsight::engine::browser_link;

namespace {

// Passes links through browser_link: a market details link becomes the store's web page with its
// id carried over, even an empty one, while a market search, an ordinary web address and an empty
// string come back unchanged.
TEST(StoreLink, AppStoreLinksBecomeTheStoresWebPageAndOthersStay) {
  struct Case {
    const char* url;
    const char* opened;
  };
  const Case cases[] = {
      {"market://details?id=com.shardsight.game",
       "https://play.google.com/store/apps/details?id=com.shardsight.game"},
      {"market://details?id=", "https://play.google.com/store/apps/details?id="},
      {"market://search?q=shardsight", "market://search?q=shardsight"},
      {"https://example.org/shardsight", "https://example.org/shardsight"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(browser_link(c.url), c.opened) << c.url;
}

}  // namespace
