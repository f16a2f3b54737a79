// The player's own levels as link payloads in localStorage.
#include "engine/platform/web/WebOwnLevelStorage.hpp"

#include "engine/LineText.hpp"
#include "engine/Log.hpp"
#include "engine/platform/web/WebLocalStorage.hpp"
#include "maker/LevelLink.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace shardsight::engine {
namespace {

std::string level_entry(const std::string& key) {
  return WebOwnLevelStorage::level_prefix + key;
}

bool contains(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// Gives an empty order when none is stored or the text does not parse as a list of strings. The
// result may still name levels that are gone; keys() filters those.
std::vector<std::string> WebOwnLevelStorage::stored_order() {
  const std::optional<std::string> text = local_storage_get(order_key);
  if (!text) return {};
  try {
    const nlohmann::json order = nlohmann::json::parse(*text);
    std::vector<std::string> keys;
    for (const auto& key : order) {
      const std::string name = key.get<std::string>();
      // A repeated key keeps its first place: ["a","b","a"] reads as a, b.
      if (!contains(keys, name)) keys.push_back(name);
    }
    return keys;
  } catch (const std::exception& e) {
    // keys(), write() and remove() each read the order again, so the flag holds the log to one
    // line per object.
    if (!order_damage_said_) {
      log_error("own levels", std::string{"the stored order cannot be read ("} +
                                  printable_for_line(e.what()) + "); the levels come unordered");
    }
    order_damage_said_ = true;
    return {};
  }
}

void WebOwnLevelStorage::store_order(const std::vector<std::string>& order) {
  const std::string refused = local_storage_set(order_key, nlohmann::json(order).dump());
  if (!refused.empty())
    throw std::runtime_error("the browser does not keep the order (" + refused + ")");
}

std::vector<std::string> WebOwnLevelStorage::keys() {
  std::vector<std::string> stored;
  for (const std::string& entry : local_storage_keys(level_prefix)) {
    // The order's own entry starts with level_prefix too and must not pass for a level.
    // "shardsight.own.k1" gives "k1".
    if (entry != order_key) stored.push_back(entry.substr(std::string{level_prefix}.size()));
  }
  std::vector<std::string> keys;
  for (const std::string& key : stored_order()) {
    if (contains(stored, key)) keys.push_back(key);
  }
  // Kept, yet missing from the order: after the ordered ones, in a steady order.
  std::sort(stored.begin(), stored.end());
  // With c, a, b stored and the order [b, x], x is dropped and the result is b, a, c.
  for (const std::string& key : stored) {
    if (!contains(keys, key)) keys.push_back(key);
  }
  return keys;
}

maker::LevelMesh WebOwnLevelStorage::read(const std::string& key) {
  const std::optional<std::string> payload = local_storage_get(level_entry(key));
  if (!payload) throw std::runtime_error("the browser keeps no level " + key);
  return maker::decode_level_link(*payload);
}

void WebOwnLevelStorage::write(const std::string& key, const maker::LevelMesh& mesh) {
  // The level goes in before its key joins the order: if store_order() then throws, the level is
  // kept and keys() still lists it.
  const std::string refused = local_storage_set(level_entry(key), maker::encode_level_link(mesh));
  if (!refused.empty()) {
    throw std::runtime_error("the browser does not keep the level (" + refused + ")");
  }
  std::vector<std::string> order = stored_order();
  // Overwriting a level leaves its place in the order. After a damaged order this list is empty,
  // so the new order holds this key alone.
  if (contains(order, key)) return;
  order.push_back(key);
  store_order(order);
}

void WebOwnLevelStorage::remove(const std::string& key) {
  // Should the order write below throw, the level is gone already and keys() passes over its
  // leftover name.
  local_storage_remove(level_entry(key));
  std::vector<std::string> order = stored_order();
  const auto gone = std::remove(order.begin(), order.end(), key);
  if (gone == order.end()) return;
  order.erase(gone, order.end());
  store_order(order);
}

}  // namespace shardsight::engine
