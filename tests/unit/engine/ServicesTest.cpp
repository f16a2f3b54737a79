// What the player hands the game from outside reaches it once, even before it listens, and
// wakes the frame loop; the in-memory own-level storage keeps levels in the order they were kept.
#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/Services.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace shardsight::engine {
namespace {

// Each test builds its own Services or storage, so nothing held or stored carries over to the
// next. Deliveries made with no listener are held, links and pictures apart, and registering a
// listener replays its kind inside that call, so the expectations can follow at once with no frame
// run between. The ways out are functions given at construction; without them a call does nothing,
// returns Failed or throws.
TEST(Services, DeliveriesBeforeAnyListenerWaitForItInOrder) {
  Services services;
  services.deliver_level_link("first");
  services.deliver_level_link("second");
  PictureArrival refused;
  refused.error = "not a PNG or JPEG picture";
  services.deliver_picture(refused);

  std::vector<std::string> links;
  services.on_level_link([&](const std::string& link) { links.push_back(link); });
  EXPECT_EQ(links, (std::vector<std::string>{"first", "second"}));
  services.deliver_level_link("third");
  EXPECT_EQ(links.size(), 3u);

  std::vector<std::string> errors;
  services.on_picture_arrival([&](PictureArrival arrival) { errors.push_back(arrival.error); });
  // The second listener shows that the first one drained what was held: a refusal still kept would
  // put its text in errors twice.
  services.on_picture_arrival([&](PictureArrival arrival) { errors.push_back(arrival.error); });
  EXPECT_EQ(errors, (std::vector<std::string>{"not a PNG or JPEG picture"}));
}

TEST(Services, AHandledDeliveryAsksTheFrameLoopForAFrame) {
  Services services;
  int asked = 0;
  services.on_frame_request([&asked] { ++asked; });
  services.deliver_level_link("waits for a listener");
  EXPECT_EQ(asked, 0) << "nothing shows before the game listens";
  services.on_level_link([](const std::string&) {});
  services.on_picture_arrival([](PictureArrival) {});
  services.deliver_level_link("#level=AAAA");
  services.deliver_picture({});
  // One request for each delivery made while its listener exists. The link held from before is
  // replayed on registration and adds no third.
  EXPECT_EQ(asked, 2);
}

TEST(Services, APlatformWithoutTheWaysOutSaysSo) {
  Services services;
  EXPECT_FALSE(services.can_ask_for_picture());
  services.ask_for_picture();
  EXPECT_EQ(services.share_link("#level=AAAA", "web+shardsight:level=AAAA"), LinkShared::Failed);
  EXPECT_THROW(services.export_file("u0.glb", {1, 2, 3}), std::runtime_error);

  std::string shared;
  // The function captures shared by reference, so shared is declared first and outlives the object
  // that calls it.
  Services with({.share_link = [&](const std::string& link, const std::string& app_link) {
    shared = link + " " + app_link;
    return LinkShared::Copied;
  }});
  EXPECT_EQ(with.share_link("#level=AAAA", "web+shardsight:level=AAAA"), LinkShared::Copied);
  EXPECT_EQ(shared, "#level=AAAA web+shardsight:level=AAAA");
}

TEST(MemoryOwnLevelStorage, KeepsLevelsInTheOrderKeptAndForgetsRemovedOnes) {
  MemoryOwnLevelStorage storage;
  maker::LevelMesh one;
  one.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  maker::LevelMesh two = one;
  two.positions[0] = 0.5f;
  storage.write("ub", one);
  storage.write("ua", one);
  // Writing a key again replaces its level but keeps its place: the order stays ub, ua, neither
  // moved to the end nor sorted.
  storage.write("ub", two);
  EXPECT_EQ(storage.keys(), (std::vector<std::string>{"ub", "ua"}));
  EXPECT_EQ(storage.read("ub").positions, two.positions);
  storage.remove("ub");
  // Removing a key that was never written does nothing, whereas reading an absent one throws.
  storage.remove("never");
  EXPECT_EQ(storage.keys(), (std::vector<std::string>{"ua"}));
  EXPECT_THROW(storage.read("ub"), std::runtime_error);
}

}  // namespace
}  // namespace shardsight::engine
