// Levels leaving and reaching the browser: the share sheet or the clipboard, a download, and a
// level link the page was opened with.
//
// Platform: the browser, through emscripten's EM_JS. A shared link starts with the page's own
// address (its origin and path, without query or fragment), which the game asks for; phones
// hand it to the system's share sheet (navigator.share), other browsers copy it to the
// clipboard. An export
// is a download of the bytes under the given file name. The page's fragment "#level=..." (or
// "#web+shardsight:level=...", percent-escaped or not, as a protocol handler passes it) is a
// link to open: taken once the game runs, then cleared from the address (history.replaceState)
// so that a reload does not open it again; one pasted into the address bar of a running page
// (a hashchange) is taken the same way. Limits: the share sheet and the clipboard answer later
// and may be refused; a refusal is logged in one line, as the game has already said what it did.
#pragma once

#include "engine/platform/Services.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace shardsight::engine {

// This page's origin and path, without query or fragment: where its links open.
std::string page_address();
// The web's LinkSharer: the link on the page's own address, which opens the game in any browser.
LinkShared share_link_in_browser(const std::string& link, const std::string& app_link);
// The web's FileExporter: a download named `file_name`; returns the name, throws when the
// browser refuses.
std::string download_in_browser(const std::string& file_name,
                                const std::vector<std::uint8_t>& bytes);
// Delivers a link in the page's fragment, now and whenever the fragment changes to one.
void take_level_links_from_address();

}  // namespace shardsight::engine
