// The share sheet, the clipboard, downloads and the address's level link, through EM_JS.
#include "engine/platform/web/WebShare.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Services.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace shardsight::engine {
namespace {

// clang-format off
EM_JS(char*, web_page_address, (), {
  const address = window.location.origin + window.location.pathname;
  const size = lengthBytesUTF8(address) + 1;
  const out = _malloc(size);
  stringToUTF8(address, out, size);
  return out;
});
// clang-format on

// 1: the share sheet, 2: the clipboard, 0: neither is offered.
// clang-format off
EM_JS(int, web_share_link, (const char* text), {
  const link = UTF8ToString(text);
  const refused = (how) => (e) => {
    // The player closing the share sheet is no failure.
    if (e && e.name === "AbortError") return;
    console.warn("shardsight: warning: share: " + how + " refused the link (" + e + ")");
  };
  if (navigator.share && (!navigator.canShare || navigator.canShare({url : link}))) {
    navigator.share({url : link}).catch(refused("the share sheet"));
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(link).catch(refused("the clipboard"));
    return 2;
  }
  return 0;
});
// clang-format on

// clang-format off
EM_JS(int, web_download, (const char* name, const std::uint8_t* bytes, int size), {
  try {
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type : "model/gltf-binary"});
    const url = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has its own copy once it has begun.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return 1;
  } catch (e) {
    console.warn("shardsight: warning: export: " + e);
    return 0;
  }
});
// clang-format on

// Hands the fragment's link to shardsight_level_link_arrived and clears it from the address.
// clang-format off
EM_JS(void, web_take_level_links, (), {
  const take = () => {
    // "#level=...", or a link in the game's scheme handed to the page as its fragment (still
    // percent-escaped, as a protocol handler's "#%s" gets it): the game's reader takes either.
    const fragment = window.location.hash;
    if (!/^#(level=|web([+]|%2B)shardsight(:|%3A)level(=|%3D))/i.test(fragment)) return;
    history.replaceState(history.state, "", window.location.pathname + window.location.search);
    const size = lengthBytesUTF8(fragment) + 1;
    const out = _malloc(size);
    stringToUTF8(fragment, out, size);
    _shardsight_level_link_arrived(out);
    _free(out);
  };
  window.addEventListener("hashchange", take);
  take();
});
// clang-format on

}  // namespace

std::string page_address() {
  const std::unique_ptr<char, void (*)(void*)> address{web_page_address(), std::free};
  return address.get();
}

LinkShared share_link_in_browser(const std::string& link, const std::string& /*app_link*/) {
  switch (web_share_link(link.c_str())) {
    case 1:
      return LinkShared::Shared;
    case 2:
      return LinkShared::Copied;
    default:
      log_warning("share", "this browser offers neither a share sheet nor a clipboard");
      return LinkShared::Failed;
  }
}

std::string download_in_browser(const std::string& file_name,
                                const std::vector<std::uint8_t>& bytes) {
  if (!web_download(file_name.c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
    throw std::runtime_error("the browser refused the download");
  }
  return file_name;
}

void take_level_links_from_address() {
  web_take_level_links();
}

}  // namespace shardsight::engine

// Called from the page's events, between frames: nothing may escape into the page's script.
extern "C" EMSCRIPTEN_KEEPALIVE void shardsight_level_link_arrived(const char* link) {
  try {
    shardsight::engine::services().deliver_level_link(link);
  } catch (const std::exception& e) {
    shardsight::engine::log_error("level link",
                                  std::string{"opening the link failed: "} + e.what());
  }
}
