// The keeper of the player's progress: settings, level statuses, pack unlocking and star counts.
#include "game/progress/PlayerManager.hpp"

#include "engine/LineText.hpp"
#include "engine/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"

#include <cmath>
#include <stdexcept>
#include <variant>

namespace shardsight::game {
namespace {

// An older version's integer entry; an entry of the other type counts as absent rather than
// migrating a made-up 0.
std::optional<int> StoredInt(std::string_view key) {
  const auto& entries = engine::preferences().entries();
  const auto found = entries.find(key);
  if (found == entries.end()) return std::nullopt;
  if (const int* value = std::get_if<int>(&found->second)) return *value;
  return std::nullopt;
}

}  // namespace

void PlayerManager::on_create() {
  engine::preferences().keep_larger(
      [](std::string_view key) { return key.rfind("levelData[", 0) == 0; });
  MigrateOlderKeys();
}

void PlayerManager::on_destroy() {
  outsideChanges_.reset();
}

void PlayerManager::OnStatusesStoredElsewhere() {
  ResetStarCounts();
  ResetUnlockedPacks(false);
  ResetCompletedPacks();
  OnLevelStatusesChanged.raise();
}

// Before the first frame, and so before the menu draws its pack headers.
void PlayerManager::on_start() {
  ReportStatusesOfTheWrongType();
  ResetUnlockedPacks(true);
  // From here on the counts exist to be redone; what came in before is counted just above.
  outsideChanges_ = engine::preferences().outside_changes.subscribe(
      engine::Callback::of<&PlayerManager::OnStatusesStoredElsewhere>(this));
}

void PlayerManager::ReportStatusesOfTheWrongType() const {
  engine::PreferenceStore& store = engine::preferences();
  for (const PackData* pack : Managers::LevelsManager().packsInOrder) {
    for (const LevelData& level : pack->levels) {
      const std::string key = GetLevelStatusKey(level);
      const auto found = store.entries().find(key);
      if (found == store.entries().end()) continue;
      const std::string* text = std::get_if<std::string>(&found->second);
      if (!text) continue;
      const std::string copy = store.keep_copy();
      engine::log_warning(
          "preferences", "level status \"" + key + "\" holds the text " +
                             engine::quoted_for_line(*text) +
                             ", not a number; the level counts as never played" +
                             (copy.empty() ? "" : " (the save as it was is kept as " + copy + ")"));
    }
  }
}

void PlayerManager::MigrateOlderKeys() {
  engine::PreferenceStore& store = engine::preferences();
  if (!store.has_key("themeIndex")) {
    if (const auto theme = StoredInt("theme")) ThemeIndex.Value(*theme);
  }
  if (!store.has_key("soundsOn") && StoredInt("sounds").value_or(-1) == 0) SoundsOn.Value(false);
  if (!store.has_key("lastLevelKey")) {
    if (const auto lastLevel = StoredInt("lastLevel")) {
      LastLevelKey.Value("b" + std::to_string(*lastLevel));
    }
  }
}

std::string PlayerManager::GetLevelStatusKey(const LevelData& level) {
  if (IsOwnLevel(level)) return "levelData[" + level.ownKey + "]";
  return "levelData[" + std::to_string(level.idInGroup()) + (level.isPremium ? "p" : "") + "]";
}

int PlayerManager::GetLevelStatus(const LevelData& level) const {
  const bool locked =
      !level.isPremium && !IsOwnLevel(level) && level.idInGroup() >= PackData::packSize;
  return engine::preferences().get_int(GetLevelStatusKey(level), locked ? -1 : 0);
}

void PlayerManager::SetLevelStatus(const LevelData& level, int val, bool save) {
  const int old = GetLevelStatus(level);
  engine::PreferenceStore& store = engine::preferences();
  store.set_int(GetLevelStatusKey(level), val);
  if (!save) return;
  store.save();
  if (val >= 1) {
    // In this order: the unlock test reads fresh star counts.
    ResetStarCounts();
    ResetUnlockedPacks(false);
    ResetCompletedPacks();
    // A completed free pack has three stars everywhere, so this is the write that gives the
    // last free level short of three stars its third.
    if (old < val && !level.isPremium && !IsOwnLevel(level) && allFreeCompleted) {
      showCrossPromoOnNextMenu = true;
    }
  }
  OnLevelStatusesChanged.raise();
}

std::string PlayerManager::GetLevelAdWatchedKey(const LevelData& level) {
  return "levelAdWatched[" + std::to_string(level.idInGroup()) + "]";
}

bool PlayerManager::IsLevelWithAd(const LevelData& level) const {
  return !level.isPremium && levelsWithAd.contains(level.idInGroup());
}

bool PlayerManager::GetLevelAdWatched(const LevelData& level) const {
  if (level.isPremium) return true;
  return engine::preferences().get_string(GetLevelAdWatchedKey(level), "False") == "True";
}

void PlayerManager::SetLevelAdWatched(const LevelData& level, bool val) {
  if (level.isPremium) return;
  engine::PreferenceStore& store = engine::preferences();
  store.set_string(GetLevelAdWatchedKey(level), val ? "True" : "False");
  OnLevelAdWatchedChanged.raise();
  store.save();
}

int PlayerManager::GetTargetStars(const PackData& pack) {
  if (IsPremium(pack) || IsOwn(pack)) return 0;
  const int k = pack.id;
  // The targets were tuned in single precision with every step rounded to it. A wider
  // intermediate moves them (683 instead of 684 for k = 20) and a fused multiply-add may, so the
  // two rounding points go through memory.
  const volatile float step = static_cast<float>(k - 1) * 0.03f;
  const float a = step + 0.5f;
  const float f = a < 0.95f ? a : 0.95f;
  const float total = static_cast<float>(k * PackData::packSize * 3);
  const volatile float target = f * total;
  return static_cast<int>(std::floor(target));
}

int PlayerManager::GetStarCountUpToPack(const PackData& pack) {
  if (!starCountsUpToPack) ResetStarCounts();
  const auto found = starCountsUpToPack->find(&pack);
  if (found == starCountsUpToPack->end()) {
    throw std::out_of_range("pack \"" + pack.folderName + "\" is not in the menu order");
  }
  return found->second;
}

bool PlayerManager::IsPackUnlocked(const PackData& pack) const {
  if (IsPremium(pack) || IsOwn(pack)) return true;
  return unlockedPacks.contains(static_cast<const FreePackData*>(&pack));
}

bool PlayerManager::IsPackCompleted(const PackData& pack) {
  if (!completedPacks) ResetCompletedPacks();
  return completedPacks->contains(&pack);
}

void PlayerManager::ResetStarCounts() {
  std::map<const PackData*, int> counts;
  int running = 0;
  for (const PackData* pack : Managers::LevelsManager().packsInOrder) {
    counts[pack] = running;
    if (IsOwn(*pack)) continue;
    for (const LevelData& level : pack->levels) {
      const int status = GetLevelStatus(level);
      if (status > 0) running += status;
    }
  }
  starCountsUpToPack = std::move(counts);
  totalStarCount = running;
}

void PlayerManager::ResetUnlockedPacks(bool firstReset) {
  const auto& freePacks = Managers::LevelsManager().freePacks;
  for (const auto& pack : freePacks) {
    if (unlockedPacks.contains(pack.get())) continue;
    // Each pack by itself: a closed pack before it does not keep it closed.
    if (GetStarCountUpToPack(*pack) < GetTargetStars(*pack)) continue;
    for (const LevelData& level : pack->levels) {
      if (GetLevelStatus(level) == -1) SetLevelStatus(level, 0, false);
    }
    unlockedPacks.insert(pack.get());
    // Found open at start-up is old news; opened during play is the moment to offer more.
    if (!firstReset && pack == freePacks.back()) showCrossPromoOnNextMenu = true;
  }
}

void PlayerManager::ResetCompletedPacks() {
  std::set<const PackData*> completed;
  bool allFree = true;
  for (const PackData* pack : Managers::LevelsManager().packsInOrder) {
    // An empty own pack is not a perfect one, and the own pack never holds back the free ones.
    bool perfect = !pack->levels.empty();
    for (const LevelData& level : pack->levels) {
      if (GetLevelStatus(level) != 3) {
        perfect = false;
        break;
      }
    }
    if (perfect) {
      completed.insert(pack);
    } else if (!IsPremium(*pack) && !IsOwn(*pack)) {
      allFree = false;
    }
  }
  completedPacks = std::move(completed);
  allFreeCompleted = allFree;
}

}  // namespace shardsight::game
