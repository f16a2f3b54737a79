// The persistent key-value store of integer and string entries.
//
// Writes stay in memory until save(); a save hands every entry to the storage at once (for the
// SQLite storage: one transaction, durable when it returns). Reading an entry as the other type
// than it was written gives the default, as if it were absent.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace shardsight::engine {

using PreferenceValue = std::variant<int, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

// Where the entries live between runs.
class PreferenceStorage {
 public:
  virtual ~PreferenceStorage() = default;
  virtual PreferenceEntries load() = 0;
  // Replaces the stored entries with these; returns false when they could not be made durable.
  virtual bool save(const PreferenceEntries& entries) = 0;
  // Keeps a copy of what is stored, as it is now, for a player to recover entries that the game
  // cannot use before a later save replaces them. One copy a run: later calls name the same one.
  // Returns the copy's name for messages; empty when there is none.
  virtual std::string keep_copy() { return {}; }
};

class PreferenceStore {
 public:
  // Without storage the store lives in memory only.
  explicit PreferenceStore(std::unique_ptr<PreferenceStorage> storage = nullptr);

  bool has_key(std::string_view key) const;
  int get_int(std::string_view key, int fallback = 0) const;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;
  void set_int(std::string_view key, int value);
  void set_string(std::string_view key, std::string_view value);
  void delete_key(std::string_view key);

  // Returns false when the entries could not be stored.
  bool save();
  // See PreferenceStorage::keep_copy; empty for a store in memory only.
  std::string keep_copy();

  const PreferenceEntries& entries() const { return entries_; }

 private:
  std::unique_ptr<PreferenceStorage> storage_;
  PreferenceEntries entries_;
};

// The store the game reads and writes; an in-memory one until the platform installs its own.
PreferenceStore& preferences();
void install_preferences(std::unique_ptr<PreferenceStore> store);

}  // namespace shardsight::engine
