// The notice of a save that failed: shown while saving fails, gone with the first save that
// works.
#include "engine/platform/Platform.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/scene/Scene.hpp"
#include "game/dialogs/SaveFailureNotice.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace shardsight;

namespace {

// Saves work or fail as told, as a disk that fills up and is emptied again.
class Disk : public engine::PreferenceStorage {
 public:
  explicit Disk(bool& full) : full_(full) {}
  engine::PreferenceEntries load() override { return {}; }
  std::optional<engine::PreferenceEntries> save(const engine::PreferenceChanges& changes) override {
    if (full_) return std::nullopt;
    engine::merge_changes(stored_, changes);
    return stored_;
  }

 private:
  bool& full_;
  engine::PreferenceEntries stored_;
};

}  // namespace

TEST(SaveFailureNotice, ShowsWhileSavingFailsAndGoesWithTheFirstSaveThatWorks) {
  bool full = false;
  const engine::InstalledPlatform platform(
      engine::Platform{.storage = std::make_unique<Disk>(full)});
  engine::Scene scene;
  engine::SceneObject* notice = nullptr;
  scene.load([&notice](engine::Scene& s) {
    engine::SceneObject& holder = s.create_object("SaveFailure");
    notice = &s.create_object("Notice", &holder);
    notice->set_active(false);
    holder.add_component<game::SaveFailureNotice>().notice = notice;
  });
  engine::PreferenceStore& store = engine::preferences();
  const float frame = 1.0f / 60.0f;

  scene.frame(frame);
  EXPECT_FALSE(notice->active_self());
  full = true;
  store.set_int("levelData[3]", 2);
  EXPECT_FALSE(store.save());
  scene.frame(frame);
  EXPECT_TRUE(notice->active_self());
  // Saves that fail again leave it where it is; the progress stays due.
  EXPECT_FALSE(store.save());
  scene.frame(frame);
  EXPECT_TRUE(notice->active_self());
  full = false;
  EXPECT_TRUE(store.save());
  scene.frame(frame);
  EXPECT_FALSE(notice->active_self());
}
