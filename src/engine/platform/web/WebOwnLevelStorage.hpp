// The player's own levels in the browser: each one's link payload in the page's localStorage.
//
// Platform: the web build. A level is kept under "shardsight.own.<key>" as the payload of its
// share link (a few kilobytes, where the photo itself never goes), and the keys in menu order
// as a JSON array under "shardsight.own.order". Every call reads and writes the storage at once,
// so two tabs never undo each other: a level either tab kept stays kept, and one kept but missing
// from the order (the order written by another tab, or damaged) still comes back, after the
// ordered ones. A payload that no longer decodes is the reader's to skip with one line. Limits:
// the browser's quota (some megabytes for the site) bounds how many levels fit; a write past it
// throws with the browser's reason.
#pragma once

#include "engine/platform/OwnLevelStorage.hpp"

#include <string>
#include <vector>

namespace shardsight::engine {

class WebOwnLevelStorage : public OwnLevelStorage {
 public:
  static constexpr const char* level_prefix = "shardsight.own.";
  static constexpr const char* order_key = "shardsight.own.order";

  std::vector<std::string> keys() override;
  maker::LevelMesh read(const std::string& key) override;
  void write(const std::string& key, const maker::LevelMesh& mesh) override;
  void remove(const std::string& key) override;

 private:
  std::vector<std::string> stored_order();
  void store_order(const std::vector<std::string>& order);
  bool order_damage_said_ = false;
};

}  // namespace shardsight::engine
