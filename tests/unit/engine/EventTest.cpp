// Multicast events: snapshot raising, unsubscribing the latest equal callback, and the handles
// that undo a subscription when they are dropped.
#include "engine/scene/Event.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records who heard an event, so that the tests can read the order and number of calls from one
// shared journal. Two of the methods change the event while it is being raised, by dropping or
// adding another listener. The pointers are borrowed, and a listener that only hears leaves event
// and victim null. A subscription lasts as long as its handle, which is why the tests keep the
// handles in named variables.
struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  Event* event = nullptr;
  Listener* victim = nullptr;
  // Keeps the new subscription alive after HearAndAdd returns; a local handle would undo it at
  // once.
  Subscription added{};

  void Hear() { journal->push_back(name); }
  void HearAndDrop() {
    journal->push_back(name);
    // A callback built afresh equals the subscribed one when object and method are the same, so no
    // handle is needed here.
    event->unsubscribe(Callback::of<&Listener::Hear>(victim));
  }
  void HearAndAdd() {
    journal->push_back(name);
    // On a second call the assignment undoes the earlier subscription, so the victim is not
    // subscribed twice.
    added = event->subscribe(Callback::of<&Listener::Hear>(victim));
  }
};

}  // namespace

TEST(Event, RaisesInSubscriptionOrderAndEmptyIsQuiet) {
  std::vector<std::string> journal;
  Event event;
  event.raise();
  Listener a{&journal, "a"}, b{&journal, "b"};
  const Subscription hearA = event.subscribe(Callback::of<&Listener::Hear>(&a));
  const Subscription hearB = event.subscribe(Callback::of<&Listener::Hear>(&b));
  event.raise();
  EXPECT_THAT(journal, ElementsAre("a", "b"));
}

TEST(Event, UnsubscribingAnotherDuringARaiseTakesEffectNextTime) {
  std::vector<std::string> journal;
  Event event;
  Listener victim{&journal, "victim"};
  Listener dropper{&journal, "dropper", &event, &victim};
  const Subscription drops = event.subscribe(Callback::of<&Listener::HearAndDrop>(&dropper));
  const Subscription hears = event.subscribe(Callback::of<&Listener::Hear>(&victim));
  event.raise();
  // The dropper runs first and removes the victim before its turn, yet the victim still hears this
  // raise, which goes by the subscriptions present at its start.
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
  const Subscription adds = event.subscribe(Callback::of<&Listener::HearAndAdd>(&adder));
  event.raise();
  EXPECT_THAT(journal, ElementsAre("adder"));
  journal.clear();
  event.raise();
  // The adder replaces its handle during this raise too. The earlier subscription of "late" is
  // still heard, and the new one waits for the next raise.
  EXPECT_THAT(journal, ElementsAre("adder", "late"));
}

TEST(Event, UnsubscribeRemovesTheMostRecentEqualCallback) {
  std::vector<std::string> journal;
  Event event;
  Listener a{&journal, "a"}, b{&journal, "b"};
  const Subscription first = event.subscribe(Callback::of<&Listener::Hear>(&a));
  const Subscription second = event.subscribe(Callback::of<&Listener::Hear>(&b));
  const Subscription third = event.subscribe(Callback::of<&Listener::Hear>(&a));
  event.unsubscribe(Callback::of<&Listener::Hear>(&a));
  event.raise();
  // From a, b, a the last a goes. Removing the first one instead would give b, a.
  EXPECT_THAT(journal, ElementsAre("a", "b"));
  // Another method of the same object, or the same method of another object, is not equal.
  event.unsubscribe(Callback::of<&Listener::HearAndDrop>(&b));
  Listener c{&journal, "c"};
  event.unsubscribe(Callback::of<&Listener::Hear>(&c));
  EXPECT_EQ(event.size(), 2u);
}

TEST(Event, DroppingTheHandleUnsubscribesOnceWhereverTheHandleWent) {
  std::vector<std::string> journal;
  Event event;
  Listener a{&journal, "a"}, b{&journal, "b"};
  std::optional<Subscription> hearA = event.subscribe(Callback::of<&Listener::Hear>(&a));
  Subscription hearB = event.subscribe(Callback::of<&Listener::Hear>(&b));
  // Moved on twice: only the last holder undoes the subscription.
  Subscription moved = std::move(hearB);
  Subscription kept;
  kept = std::move(moved);
  // The handle was moved from, so this reset must leave the subscription now held by kept alone.
  moved.reset();
  event.raise();
  EXPECT_THAT(journal, ElementsAre("a", "b"));

  journal.clear();
  // Emptying the optional destroys the handle, which tests the destructor rather than the handle's
  // own reset.
  hearA.reset();
  event.raise();
  EXPECT_THAT(journal, ElementsAre("b"));
  // A handle given a new subscription undoes its old one first.
  kept = event.subscribe(Callback::of<&Listener::Hear>(&a));
  journal.clear();
  event.raise();
  // Only a is heard: b's subscription went when kept took the new one.
  EXPECT_THAT(journal, ElementsAre("a"));
  kept.reset();
  EXPECT_TRUE(event.empty());
}

TEST(Event, HandleDroppedDuringARaiseTakesEffectNextTime) {
  std::vector<std::string> journal;
  Event event;
  Listener victim{&journal, "victim"};
  // Declared ahead of the lambda, which captures it by reference, but filled only after the
  // dropper has subscribed, so that the victim's turn comes second.
  Subscription hears;
  Listener dropper{&journal, "dropper"};
  const Subscription drops = event.subscribe(Callback::from(&dropper, [&] {
    dropper.Hear();
    hears.reset();
  }));
  hears = event.subscribe(Callback::of<&Listener::Hear>(&victim));
  event.raise();
  EXPECT_THAT(journal, ElementsAre("dropper", "victim"));
  journal.clear();
  event.raise();
  EXPECT_THAT(journal, ElementsAre("dropper"));
}

// As at teardown, when the object owning an event goes before the widgets listening to it.
TEST(Event, HandleThatOutlivesItsEventHasNothingToUndo) {
  std::vector<std::string> journal;
  Listener a{&journal, "a"};
  auto event = std::make_unique<Event>();
  Subscription hearA = event->subscribe(Callback::of<&Listener::Hear>(&a));
  event.reset();
  // The event is gone, so the handle must notice this and not reach into freed memory.
  hearA.reset();
  Subscription dropped = std::move(hearA);
  EXPECT_THAT(journal, IsEmpty());
}
