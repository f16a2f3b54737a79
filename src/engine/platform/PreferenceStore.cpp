// The persistent key-value store of integer and string entries.
#include "engine/platform/PreferenceStore.hpp"

#include <algorithm>

namespace shardsight::engine {

// Keeps a run's entries in memory and reconciles them with storage shared by other copies of the
// game. Setters and deletions change memory at once and note the key; save() turns the noted keys
// into changes and hands them to the storage, whose answer goes through adopt(). merge_changes()
// applies the keep-larger rule to what is stored, adopt() applies it to what is in memory.
void merge_changes(PreferenceEntries& stored, const PreferenceChanges& changes) {
  for (const auto& [key, change] : changes) {
    // A deletion ignores the merge rule, so keep-larger entries can be deleted too.
    if (!change.value) {
      if (auto it = stored.find(key); it != stored.end()) stored.erase(it);
      continue;
    }
    PreferenceValue value = *change.value;
    const auto it = stored.find(key);
    // With 3 stored, a change to 2 leaves 3 and a change to 5 gives 5. If either side is a string,
    // the change replaces the entry.
    if (change.merge == PreferenceMerge::KeepLarger && it != stored.end()) {
      const int* kept = std::get_if<int>(&it->second);
      const int* wanted = std::get_if<int>(&value);
      if (kept && wanted) value = std::max(*kept, *wanted);
    }
    stored.insert_or_assign(key, std::move(value));
  }
}

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceStorage> storage)
    : storage_(std::move(storage)) {
  if (!storage_) return;
  // The first load is taken over whole, strings included; later loads pass through adopt(), which
  // takes only larger integers.
  entries_ = storage_->load();
  storage_->watch([this] { refresh(); });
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
  changed_.emplace(key);
}

void PreferenceStore::set_string(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string{key}, std::string{value});
  changed_.emplace(key);
}

void PreferenceStore::delete_key(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  // Noted even when memory lacks the key, since another copy may have stored it meanwhile.
  changed_.emplace(key);
}

void PreferenceStore::keep_larger(std::function<bool(std::string_view key)> rule) {
  keep_larger_ = std::move(rule);
}

PreferenceMerge PreferenceStore::merge_of(std::string_view key) const {
  return keep_larger_ && keep_larger_(key) ? PreferenceMerge::KeepLarger
                                           : PreferenceMerge::LastWriterWins;
}

bool PreferenceStore::save() {
  if (!storage_) return true;
  PreferenceChanges changes;
  for (const std::string& key : changed_) {
    const auto it = entries_.find(key);
    // The value is looked up now, so however often a key was written, only its final state is
    // sent; a key missing from memory becomes a deletion.
    changes.emplace(key, PreferenceChange{.value = it == entries_.end() ? std::nullopt
                                                                        : std::optional{it->second},
                                          .merge = merge_of(key)});
  }
  const std::optional<PreferenceEntries> stored = storage_->save(changes);
  saving_fails_ = !stored;
  // Returning before the clear keeps the changed keys due for the next save.
  if (!stored) return false;
  // Cleared before the event is raised, so that anything a listener writes stays due.
  changed_.clear();
  if (adopt(*stored)) outside_changes.raise();
  return true;
}

void PreferenceStore::refresh() {
  if (storage_ && adopt(storage_->load())) outside_changes.raise();
}

// Holding 2 with 3 stored takes the 3 and returns true; equal values change nothing. A string in
// memory under a keep-larger key gives way to a stored integer. Entries missing from `stored` stay
// in memory.
bool PreferenceStore::adopt(const PreferenceEntries& stored) {
  bool rose = false;
  for (const auto& [key, value] : stored) {
    const int* number = std::get_if<int>(&value);
    if (!number || merge_of(key) != PreferenceMerge::KeepLarger) continue;
    const auto it = entries_.find(key);
    // A deletion this run has not saved yet stays a deletion.
    if (it == entries_.end() && changed_.contains(key)) continue;
    const int* held = it == entries_.end() ? nullptr : std::get_if<int>(&it->second);
    if (held && *held >= *number) continue;
    // An entry this run changed and has not saved yet stays due, now with the larger value.
    entries_.insert_or_assign(key, *number);
    rose = true;
  }
  return rose;
}

std::string PreferenceStore::keep_copy() {
  return storage_ ? storage_->keep_copy() : std::string{};
}

}  // namespace shardsight::engine
