// Multicast events: snapshot raising and unsubscribing the latest equal callback.
#include "engine/scene/Event.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;

namespace {

struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  Event* event = nullptr;
  Listener* victim = nullptr;

  void Hear() { journal->push_back(name); }
  void HearAndDrop() {
    journal->push_back(name);
    event->unsubscribe(Callback::of<&Listener::Hear>(victim));
  }
  void HearAndAdd() {
    journal->push_back(name);
    event->subscribe(Callback::of<&Listener::Hear>(victim));
  }
};

}  // namespace

TEST(Event, RaisesInSubscriptionOrderAndEmptyIsQuiet) {
  std::vector<std::string> journal;
  Event event;
  event.raise();
  Listener a{&journal, "a"}, b{&journal, "b"};
  event.subscribe(Callback::of<&Listener::Hear>(&a));
  event.subscribe(Callback::of<&Listener::Hear>(&b));
  event.raise();
  EXPECT_THAT(journal, ElementsAre("a", "b"));
}

TEST(Event, UnsubscribingAnotherDuringARaiseTakesEffectNextTime) {
  std::vector<std::string> journal;
  Event event;
  Listener victim{&journal, "victim"};
  Listener dropper{&journal, "dropper", &event, &victim};
  event.subscribe(Callback::of<&Listener::HearAndDrop>(&dropper));
  event.subscribe(Callback::of<&Listener::Hear>(&victim));
  event.raise();
  EXPECT_THAT(journal, ElementsAre("dropper", "victim"));
  journal.clear();
  event.raise();
  EXPECT_THAT(journal, ElementsAre("dropper"));
}

TEST(Event, SubscribingDuringARaiseIsHeardNextTime) {
  std::vector<std::string> journal;
  Event event;
  Listener late{&journal, "late"};
  Listener adder{&journal, "adder", &event, &late};
  event.subscribe(Callback::of<&Listener::HearAndAdd>(&adder));
  event.raise();
  EXPECT_THAT(journal, ElementsAre("adder"));
}

TEST(Event, UnsubscribeRemovesTheMostRecentEqualCallback) {
  std::vector<std::string> journal;
  Event event;
  Listener a{&journal, "a"}, b{&journal, "b"};
  event.subscribe(Callback::of<&Listener::Hear>(&a));
  event.subscribe(Callback::of<&Listener::Hear>(&b));
  event.subscribe(Callback::of<&Listener::Hear>(&a));
  event.unsubscribe(Callback::of<&Listener::Hear>(&a));
  event.raise();
  EXPECT_THAT(journal, ElementsAre("a", "b"));
  // Another method of the same object, or the same method of another object, is not equal.
  event.unsubscribe(Callback::of<&Listener::HearAndDrop>(&b));
  Listener c{&journal, "c"};
  event.unsubscribe(Callback::of<&Listener::Hear>(&c));
  EXPECT_EQ(event.size(), 2u);
}
