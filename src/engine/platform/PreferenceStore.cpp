// The persistent key-value store of integer and string entries.
#include "engine/platform/PreferenceStore.hpp"

namespace shardsight::engine {

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceStorage> storage)
    : storage_(std::move(storage)) {
  if (storage_) entries_ = storage_->load();
}

bool PreferenceStore::has_key(std::string_view key) const {
  return entries_.contains(key);
}

int PreferenceStore::get_int(std::string_view key, int fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

std::string PreferenceStore::get_string(std::string_view key, std::string_view fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string{fallback};
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string{fallback};
}

void PreferenceStore::set_int(std::string_view key, int value) {
  entries_.insert_or_assign(std::string{key}, value);
}

void PreferenceStore::set_string(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string{key}, std::string{value});
}

void PreferenceStore::delete_key(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

bool PreferenceStore::save() {
  return storage_ ? storage_->save(entries_) : true;
}

std::string PreferenceStore::keep_copy() {
  return storage_ ? storage_->keep_copy() : std::string{};
}

namespace {
std::unique_ptr<PreferenceStore>& installed() {
  static std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>();
  return store;
}
}  // namespace

PreferenceStore& preferences() {
  return *installed();
}

void install_preferences(std::unique_ptr<PreferenceStore> store) {
  installed() = std::move(store);
}

}  // namespace shardsight::engine
