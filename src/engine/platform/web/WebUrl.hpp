// Links opened in the browser: a new tab that cannot reach back into the game's page, the store's
// market:// links as the store's web page.
//
// Platform: the browser, through emscripten's EM_JS. Limits: a pop-up blocker makes the opening
// fail, which is reported, not retried.
#pragma once

#include <string>

namespace shardsight::engine {

// The web's UrlOpener: false when the browser opened no tab.
bool open_url_in_browser(const std::string& url);

}  // namespace shardsight::engine
