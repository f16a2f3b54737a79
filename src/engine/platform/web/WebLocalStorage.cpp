// The page's localStorage through EM_JS.
#include "engine/platform/web/WebLocalStorage.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>

namespace shardsight::engine {
namespace {

// The stored text as a malloc'd UTF-8 string; null when there is none or storage is refused.
// clang-format off
EM_JS(char*, web_storage_get, (const char* key), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
  } catch (e) {
    // Said once: every save asks again.
    if (!Module.shardsightStorageRefused) {
      Module.shardsightStorageRefused = true;
      console.warn("shardsight: warning: saves: the browser refuses its storage (" + e + ")");
    }
    return 0;
  }
});
// clang-format on

// Returns 0 when it was stored, else a malloc'd reason.
// clang-format off
EM_JS(char*, web_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    const reason = String(e && e.name || e);
    const size = lengthBytesUTF8(reason) + 1;
    const out = _malloc(size);
    stringToUTF8(reason, out, size);
    return out;
  }
});
// clang-format on

// clang-format off
EM_JS(void, web_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});
// clang-format on

// The keys with the prefix as a malloc'd JSON array.
// clang-format off
EM_JS(char*, web_storage_keys, (const char* prefix), {
  const wanted = UTF8ToString(prefix);
  const keys = [];
  try {
    for (let i = 0; i < window.localStorage.length; ++i) {
      const key = window.localStorage.key(i);
      if (key !== null && key.startsWith(wanted)) keys.push(key);
    }
  } catch (e) {
  }
  const json = JSON.stringify(keys);
  const size = lengthBytesUTF8(json) + 1;
  const out = _malloc(size);
  stringToUTF8(json, out, size);
  return out;
});
// clang-format on

using Owned = std::unique_ptr<char, void (*)(void*)>;

}  // namespace

std::optional<std::string> local_storage_get(const std::string& key) {
  const Owned value{web_storage_get(key.c_str()), std::free};
  if (!value) return std::nullopt;
  return std::string{value.get()};
}

std::string local_storage_set(const std::string& key, const std::string& value) {
  const Owned reason{web_storage_set(key.c_str(), value.c_str()), std::free};
  return reason ? reason.get() : "";
}

void local_storage_remove(const std::string& key) {
  web_storage_remove(key.c_str());
}

std::vector<std::string> local_storage_keys(const std::string& prefix) {
  const Owned json{web_storage_keys(prefix.c_str()), std::free};
  return nlohmann::json::parse(json.get()).get<std::vector<std::string>>();
}

}  // namespace shardsight::engine
