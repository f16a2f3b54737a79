// Preference storage in the browser's localStorage.
#include "engine/platform/web/WebPreferenceStorage.hpp"

#include "engine/LineText.hpp"
#include "engine/Log.hpp"
#include "engine/platform/Services.hpp"
#include "engine/platform/web/PreferenceJson.hpp"
#include "engine/platform/web/WebLocalStorage.hpp"

#include <emscripten.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace shardsight::engine {
namespace {

// Tells the watched storage when another tab of the site stores the progress (a clear() of the
// whole storage counts too); the browser never tells the tab that wrote.
// clang-format off
EM_JS(void, web_storage_listen, (const char* key), {
  const watched = UTF8ToString(key);
  window.addEventListener("storage", (event) => {
    if (event.key === null || event.key === watched) _shardsight_prefs_written();
  });
});
// clang-format on

WebPreferenceStorage*& watching() {
  static WebPreferenceStorage* storage = nullptr;
  return storage;
}

}  // namespace

WebPreferenceStorage::WebPreferenceStorage(std::function<std::time_t()> clock)
    : clock_(clock ? std::move(clock) : [] { return std::time(nullptr); }) {}

WebPreferenceStorage::~WebPreferenceStorage() {
  if (watching() == this) watching() = nullptr;
}

PreferenceEntries WebPreferenceStorage::load() {
  return read_stored();
}

PreferenceEntries WebPreferenceStorage::read_stored() {
  const std::optional<std::string> text = local_storage_get(storage_key);
  if (!text) return {};
  try {
    return preferences_from_json(*text);
  } catch (const std::exception& e) {
    if (damaged_ == *text) return {};
    damaged_ = *text;
    const std::string aside = std::string{storage_key} + ".damaged-" + std::to_string(clock_());
    const std::string refused = local_storage_set(aside, *text);
    log_error("saves", "the stored progress cannot be read (" + printable_for_line(e.what()) +
                           "); " +
                           (refused.empty() ? "kept aside as " + aside
                                            : "could not keep it aside (" + refused + ")") +
                           ", starting afresh");
    return {};
  }
}

std::optional<PreferenceEntries> WebPreferenceStorage::save(const PreferenceChanges& changes) {
  PreferenceEntries entries = read_stored();
  merge_changes(entries, changes);
  const std::string refused = local_storage_set(storage_key, preferences_to_json(entries));
  if (!refused.empty()) {
    if (!last_save_failed_) {
      log_warning("saves", "the browser does not keep the progress (" + refused +
                               "); playing without saving");
    }
    last_save_failed_ = true;
    return std::nullopt;
  }
  if (last_save_failed_) log_info("saves", "the browser keeps the progress again");
  last_save_failed_ = false;
  return entries;
}

void WebPreferenceStorage::watch(std::function<void()> written) {
  static const bool listening = (web_storage_listen(storage_key), true);
  (void)listening;
  written_ = std::move(written);
  watching() = this;
}

void WebPreferenceStorage::written_elsewhere() const {
  if (!written_) return;
  // Called from the page's event, between frames: nothing may escape into the page's script,
  // as the engine keeps a failing component step to one line.
  try {
    written_();
  } catch (const std::exception& e) {
    log_error("saves", std::string{"taking in what another tab stored failed: "} + e.what());
  }
  // What it took in may show (a level's stars), and the frames may be at rest.
  services().request_frame();
}

}  // namespace shardsight::engine

extern "C" EMSCRIPTEN_KEEPALIVE void shardsight_prefs_written() {
  if (shardsight::engine::watching()) shardsight::engine::watching()->written_elsewhere();
}
