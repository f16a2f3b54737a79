// Links opened in the browser.
#include "engine/platform/web/WebUrl.hpp"

#include "engine/platform/web/StoreLink.hpp"

#include <emscripten.h>

namespace shardsight::engine {
namespace {

// clang-format off
EM_JS(int, web_open_url, (const char* link), {
  const opened = window.open(UTF8ToString(link), "_blank");
  if (!opened) return 0;
  opened.opener = null;
  return 1;
});
// clang-format on

}  // namespace

bool open_url_in_browser(const std::string& url) {
  return web_open_url(browser_link(url).c_str()) != 0;
}

}  // namespace shardsight::engine
