// Preference storage in the browser: the page's localStorage, under one key.
//
// Platform: the web build (emscripten). The entries are kept as one JSON document (see
// PreferenceJson.hpp) under "shardsight.prefs", written whole by each save, so a save is one
// atomic step as the desktop's transaction is. A value that cannot be read is copied aside under
// "shardsight.prefs.damaged-<time>" and a fresh store begins, said in one line. A browser that
// refuses storage (private windows, a full quota) leaves the game playing without saving, said
// once. Limits: localStorage is per origin, so every page of that origin shares the store.
// Depends on emscripten's EM_JS.
#pragma once

#include "engine/platform/PreferenceStore.hpp"

#include <ctime>
#include <functional>

namespace shardsight::engine {

class WebPreferenceStorage : public PreferenceStorage {
 public:
  static constexpr const char* storage_key = "shardsight.prefs";

  // `clock` stamps the key of a damaged value copied aside; wall time when left out.
  explicit WebPreferenceStorage(std::function<std::time_t()> clock = {});

  PreferenceEntries load() override;
  bool save(const PreferenceEntries& entries) override;

 private:
  std::function<std::time_t()> clock_;
  bool last_save_failed_ = false;
};

}  // namespace shardsight::engine
