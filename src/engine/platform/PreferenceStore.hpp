// The persistent key-value store of integer and string entries.
//
// Writes stay in memory until save(). A save hands the storage only the entries written or
// deleted since the last save that succeeded, and the storage merges them into what it holds
// now, which another copy of the game may have changed meanwhile (two windows on one data
// folder, two browser tabs): nothing this run did not write or delete is touched. Entries under
// a keep-larger rule (level statuses) never fall in a save: the larger of the stored and the new
// integer stays, and the larger one stored by another copy comes back into memory, announced by
// `outside_changes`. Every other entry is last writer wins, and memory keeps this run's own.
// Reading an entry as the other type than it was written gives the default, as if it were absent.
#pragma once

#include "engine/scene/Event.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace shardsight::engine {

using PreferenceValue = std::variant<int, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

enum class PreferenceMerge { LastWriterWins, KeepLarger };

// One entry written or deleted by this run.
struct PreferenceChange {
  std::optional<PreferenceValue> value;  // empty: deleted
  PreferenceMerge merge = PreferenceMerge::LastWriterWins;

  bool operator==(const PreferenceChange&) const = default;
};
using PreferenceChanges = std::map<std::string, PreferenceChange, std::less<>>;

// What is stored becomes this with the changes merged in: a deletion removes the entry, a
// keep-larger integer keeps the larger of both when both are integers, anything else replaces.
void merge_changes(PreferenceEntries& stored, const PreferenceChanges& changes);

// Where the entries live between runs.
class PreferenceStorage {
 public:
  virtual ~PreferenceStorage() = default;
  virtual PreferenceEntries load() = 0;
  // Merges the changes into what is stored now (merge_changes) and returns everything stored
  // afterwards; nullopt when the changes could not be made durable.
  virtual std::optional<PreferenceEntries> save(const PreferenceChanges& changes) = 0;
  // Keeps a copy of what is stored, as it is now, for a player to recover entries that the game
  // cannot use before a later save replaces them. One copy a run: later calls name the same one.
  // Returns the copy's name for messages; empty when there is none.
  virtual std::string keep_copy() { return {}; }
  // `written` is called whenever the storage learns that another copy of the game wrote to it
  // (the browser tells a tab what another tab stored); storages that cannot tell never call it.
  virtual void watch(std::function<void()> written) { (void)written; }
};

class PreferenceStore {
 public:
  // Without storage the store lives in memory only.
  explicit PreferenceStore(std::unique_ptr<PreferenceStorage> storage = nullptr);
  // The storage's watch callback points at this store, so it stays where it was made.
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool has_key(std::string_view key) const;
  int get_int(std::string_view key, int fallback = 0) const;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;
  void set_int(std::string_view key, int value);
  void set_string(std::string_view key, std::string_view value);
  void delete_key(std::string_view key);

  // Integer entries under keys for which `rule` holds never fall when saved or merged.
  void keep_larger(std::function<bool(std::string_view key)> rule);

  // Returns false when the changes could not be stored; they stay due for the next save.
  bool save();
  // Takes in the larger values that another copy stored, without saving (see watch()).
  void refresh();
  // Whether the last save failed, so that progress is being kept in memory only.
  bool saving_fails() const { return saving_fails_; }
  // See PreferenceStorage::keep_copy; empty for a store in memory only.
  std::string keep_copy();

  const PreferenceEntries& entries() const { return entries_; }

  // Raised after entries in memory rose to what another copy of the game stored.
  Event outside_changes;

 private:
  PreferenceMerge merge_of(std::string_view key) const;
  // Raises keep-larger entries in memory to the stored ones; true when any rose.
  bool adopt(const PreferenceEntries& stored);

  std::unique_ptr<PreferenceStorage> storage_;
  PreferenceEntries entries_;
  // Keys written or deleted since the last save that succeeded.
  std::set<std::string, std::less<>> changed_;
  std::function<bool(std::string_view)> keep_larger_;
  bool saving_fails_ = false;
};

// The store the game reads and writes, on the installed platform's storage (Platform.hpp).
PreferenceStore& preferences();

}  // namespace shardsight::engine
