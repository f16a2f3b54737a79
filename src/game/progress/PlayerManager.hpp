// The keeper of the player's progress: settings, level statuses, pack unlocking and star counts.
//
// Preference keys (n is the level's idInGroup in decimal):
//   "themeIndex", "soundsOn", "lastLevelKey", "lastCrossPromoDate_Quartzel",
//   "crossPromosInstallClicked_Quartzel"   string entries, the settings' text forms
//   "levelData[n]", "levelData[np]"        int entries, status of free / premium level n
//   "levelData[u…]"                        int entry, status of the player's own level u…
//   "levelAdWatched[n]"                    string entry, "True" when free level n's ad was watched
//   "theme", "sounds", "lastLevel"         int entries of older versions, only read to migrate
//
// A status never falls in the store either, whichever copy of the game saves last (the store's
// keep-larger rule); settings are last writer wins.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "game/catalogue/FreePackData.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/PackData.hpp"
#include "game/progress/DateTime.hpp"
#include "game/progress/PlayerSetting.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace shardsight::game {

// On the scene object tagged "Managers", reached through Managers::PlayerManager().
class PlayerManager : public engine::Component {
 public:
  PlayerSetting<int> ThemeIndex{"themeIndex", 1};
  PlayerSetting<bool> SoundsOn{"soundsOn", true};
  PlayerSetting<std::string> LastLevelKey{"lastLevelKey", ""};
  PlayerSetting<DateTime> LastCrossPromoDate{"lastCrossPromoDate_Quartzel",
                                             DateTime{.year = 2000, .month = 1, .day = 1}};
  PlayerSetting<bool> CrossPromoInstallClicked{"crossPromosInstallClicked_Quartzel", false};

  // A request to show the cross-promotion panel; once set it stays set for the run.
  bool ShowCrossPromoOnNextMenu() const { return showCrossPromoOnNextMenu; }
  void ShowCrossPromoOnNextMenu(bool value) { showCrossPromoOnNextMenu = value; }

  // Raised after every saved status write, when the counts below are already recounted.
  engine::Event OnLevelStatusesChanged;
  // Set in the scene: a level's advertisement is needed only until it was watched once.
  bool AreLevelAdsOneTime = false;
  engine::Event OnLevelsWithAdsChanged;
  engine::Event OnLevelAdWatchedChanged;

  // Level status: -1 locked, 0 playable and never solved, 1 to 3 solved with that many stars.
  static std::string GetLevelStatusKey(const LevelData& level);
  int GetLevelStatus(const LevelData& level) const;
  // With save false only the entry is written: no save, no recount, no event.
  void SetLevelStatus(const LevelData& level, int val, bool save);

  static std::string GetLevelAdWatchedKey(const LevelData& level);
  bool IsLevelWithAd(const LevelData& level) const;
  bool GetLevelAdWatched(const LevelData& level) const;
  void SetLevelAdWatched(const LevelData& level, bool val);

  // Stars a pack needs before it opens; 0 for a premium pack and the own pack.
  static int GetTargetStars(const PackData& pack);
  // Stars won in every shipped pack before this one in the menu order (the own pack's stars
  // open nothing); throws for a pack not in it.
  int GetStarCountUpToPack(const PackData& pack);
  bool IsPackUnlocked(const PackData& pack) const;
  bool IsPackCompleted(const PackData& pack);

  void ResetStarCounts();
  // Opens every free pack whose target the stars before it meet; raises nothing, saves nothing.
  void ResetUnlockedPacks(bool firstReset);
  void ResetCompletedPacks();

  int TotalStarCount() const { return totalStarCount; }
  // Every free pack has three stars on every level; false until the completed packs are counted.
  bool allFreePacksCompleted() const { return allFreeCompleted; }

 protected:
  void on_create() override;
  void on_start() override;
  void on_destroy() override;

 private:
  void MigrateOlderKeys();
  // Another copy of the game stored better statuses, now in the store: recount and redraw.
  void OnStatusesStoredElsewhere();
  // Says once per entry which level statuses the store holds as texts: they read as the
  // default, and the first status written for such a level replaces them.
  void ReportStatusesOfTheWrongType() const;

  bool showCrossPromoOnNextMenu = false;
  // Free packs found open during this run; only grows.
  std::set<const FreePackData*> unlockedPacks;
  std::optional<std::map<const PackData*, int>> starCountsUpToPack;
  int totalStarCount = 0;
  bool allFreeCompleted = false;
  std::optional<std::set<const PackData*>> completedPacks;
  // Free levels (idInGroup) that ask for an advertisement; nothing in the game adds to it.
  std::set<int> levelsWithAd;
  engine::Subscription outsideChanges_;
};

}  // namespace shardsight::game
