// Preference storage in the browser: the page's localStorage, under one key.
//
// Platform: the web build (emscripten). The entries are kept as one JSON document (see
// PreferenceJson.hpp) under "shardsight.prefs". A save reads what is stored now, merges this
// run's changes into it and writes it whole, all in one turn of the page's event loop, so a save
// is one step as the desktop's transaction is. Every tab of the site shares the store: the
// browser's `storage` event tells a tab that another one wrote, and the store takes in the
// progress it made (PreferenceStore). A value that cannot be read is copied aside under
// "shardsight.prefs.damaged-<time>" and a fresh store begins, said in one line. A browser that
// refuses storage (private windows, a full quota) leaves the game playing without saving, said
// once. Limits: browsers do not lock localStorage between tabs; two tabs saving in the very same
// moment may lose one tab's save, which its next save writes again. Depends on emscripten's EM_JS.
#pragma once

#include "engine/platform/PreferenceStore.hpp"

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace shardsight::engine {

class WebPreferenceStorage : public PreferenceStorage {
 public:
  static constexpr const char* storage_key = "shardsight.prefs";

  // `clock` stamps the key of a damaged value copied aside; wall time when left out.
  explicit WebPreferenceStorage(std::function<std::time_t()> clock = {});
  ~WebPreferenceStorage() override;

  PreferenceEntries load() override;
  std::optional<PreferenceEntries> save(const PreferenceChanges& changes) override;
  // One storage of the page is watched at a time: the latest to ask.
  void watch(std::function<void()> written) override;

  // Called by the page's storage listener.
  void written_elsewhere() const;

 private:
  // What is stored now; a value that cannot be read is kept aside, once, and counts as nothing.
  PreferenceEntries read_stored();

  std::function<std::time_t()> clock_;
  std::function<void()> written_;
  // The unreadable value last kept aside, so that the saves after it do not keep it again.
  std::optional<std::string> damaged_;
  bool last_save_failed_ = false;
};

}  // namespace shardsight::engine
