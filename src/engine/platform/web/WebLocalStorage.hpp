// The page's localStorage as plain calls: what the browser keeps for the site, by key.
//
// Platform: the web build, through emscripten's EM_JS. Every tab of the site shares it. A browser
// that refuses its storage (private windows, storage turned off) reads as empty, said once per
// run; a refused write returns the browser's reason.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shardsight::engine {

// The text kept under `key`; nothing when there is none or the browser refuses its storage.
std::optional<std::string> local_storage_get(const std::string& key);
// Keeps `value` under `key`; returns the browser's reason when it refused, else "".
std::string local_storage_set(const std::string& key, const std::string& value);
void local_storage_remove(const std::string& key);
// Every key kept that starts with `prefix`, in no particular order.
std::vector<std::string> local_storage_keys(const std::string& prefix);

}  // namespace shardsight::engine
