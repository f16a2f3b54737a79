// The order in which the scene calls its components.
#include "engine/Log.hpp"
#include "engine/scene/Scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Writes every lifecycle call into a shared journal as "<name>.<call>".
class Recorder : public Component {
 public:
  // The journal is held by reference, so it has to outlive the recorder. Tests pass the name apart
  // from the object's own and keep the two equal by hand.
  Recorder(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  // Read after the call is noted, so an update that throws still leaves its "update" entry in the
  // journal.
  bool throw_on_update = false;

 protected:
  void on_create() override { note("create"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void on_start() override { note("start"); }
  void on_update() override {
    note("update");
    if (throw_on_update) throw std::runtime_error("broken");
  }
  void on_destroy() override { note("destroy"); }

 private:
  void note(const char* call) { journal_.push_back(name_ + "." + call); }
  std::vector<std::string>& journal_;
  std::string name_;
};

class SceneLifecycle : public ::testing::Test {
 protected:
  // Declared before the scene and so destroyed after it: recorders still alive when the scene goes
  // keep a valid journal to write to.
  std::vector<std::string> journal;
  Scene scene;
};

}  // namespace

TEST_F(SceneLifecycle, EveryCreationComesBeforeAnyStartAndStartsBeforeUpdates) {
  // The child "b" is built after its parent. Create and enable come in pairs, object by object,
  // and all of them have run by the time load returns.
  scene.load([&](Scene& s) {
    auto& a = s.create_object("a");
    a.add_component<Recorder>(journal, "a");
    auto& b = s.create_object("b", &a);
    b.add_component<Recorder>(journal, "b");
  });
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable", "b.create", "b.enable"));
  // Cleared between phases, so each expectation lists only the calls made since the last one.
  journal.clear();
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("a.start", "b.start", "a.update", "b.update"));
  journal.clear();
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("a.update", "b.update"));
}

TEST_F(SceneLifecycle, ParentActivationDisablesAndEnablesChildren) {
  SceneObject* parent = nullptr;
  scene.load([&](Scene& s) {
    parent = &s.create_object("parent");
    auto& child = s.create_object("child", parent);
    child.add_component<Recorder>(journal, "child");
  });
  scene.frame(0.1f);
  journal.clear();
  // The parent has no recorder, so the entries can only come from the change spreading to the
  // child. The frame in between adds nothing, and there is no second "start", because the child
  // already started in the first frame.
  parent->set_active(false);
  scene.frame(0.1f);
  parent->set_active(true);
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("child.disable", "child.enable", "child.update"));
}

TEST_F(SceneLifecycle, InactiveTemplateIsCreatedOnlyWhenFirstActivated) {
  scene.load([](Scene&) {});
  // The component is added while the root is still active. That no call is noted shows that
  // instantiate holds the calls back until the build function has returned and then goes by the
  // root's final state.
  const Template hidden{"panel", [&](SceneObject& root) {
                          root.add_component<Recorder>(journal, "panel");
                          root.set_active(false);
                        }};
  SceneObject& panel = scene.instantiate(hidden);
  scene.frame(0.1f);
  EXPECT_TRUE(journal.empty());
  // Create and enable run inside set_active itself, before any frame; start and update wait for
  // the next frame.
  panel.set_active(true);
  EXPECT_THAT(journal, ElementsAre("panel.create", "panel.enable"));
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("panel.create", "panel.enable", "panel.start", "panel.update"));
}

TEST_F(SceneLifecycle, TemplateTreeIsCreatedOnlyAfterItIsComplete) {
  scene.load([](Scene&) {});
  std::size_t children_seen = 0;
  struct CountsChildren : Component {
    std::size_t* seen;
    explicit CountsChildren(std::size_t* s) : seen(s) {}
    void on_create() override { *seen = scene_object().child_count(); }
  };
  const Template tree{"tree", [&](SceneObject& root) {
                        // Added before the leaf on purpose: if on_create ran from within
                        // add_component, it would count 0 children instead of 1.
                        root.add_component<CountsChildren>(&children_seen);
                        root.scene().create_object("leaf", &root);
                      }};
  scene.instantiate(tree);
  EXPECT_EQ(children_seen, 1u);
}

TEST_F(SceneLifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    std::vector<std::string>* journal;
    // Keeps the second frame from spawning another "late", whose create and enable would also land
    // in the journal.
    bool spawned = false;
    explicit Spawner(std::vector<std::string>* j) : journal(j) {}
    void on_update() override {
      if (spawned) return;
      spawned = true;
      // Create and enable run at once, in the middle of the frame's updates, but start is put off:
      // the first frame ends with no "late.start".
      scene().create_object("late").add_component<Recorder>(*journal, "late");
    }
  };
  scene.load([&](Scene& s) { s.create_object("spawner").add_component<Spawner>(&journal); });
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("late.create", "late.enable"));
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("late.create", "late.enable", "late.start", "late.update"));
}

TEST_F(SceneLifecycle, UpdatesKeepCreationOrderWhateverOrderTheComponentsStartedIn) {
  // "quiet" has no per-frame call of its own; the scene stops asking it, and nobody else.
  struct Quiet : Component {};
  SceneObject* early = nullptr;
  Recorder* first = nullptr;
  scene.load([&](Scene& s) {
    early = &s.create_object("early");
    first = &early->add_component<Recorder>(journal, "early");
    // Disabled before its first frame, so "early" is created first yet starts a frame after
    // "late". That sets creation order and start order against each other.
    first->set_enabled(false);
    s.create_object("quiet").add_component<Quiet>();
    s.create_object("late").add_component<Recorder>(journal, "late");
  });
  scene.frame(0.1f);
  journal.clear();
  first->set_enabled(true);
  scene.frame(0.1f);
  scene.frame(0.1f);
  // "early" starts last and still updates first in both frames, so the order of updates follows
  // creation.
  EXPECT_THAT(journal, ElementsAre("early.enable", "early.start", "early.update", "late.update",
                                   "early.update", "late.update"));
  journal.clear();
  // This time the whole object is switched off, not just the component. Coming back enables it
  // without a second start, and it takes its old place ahead of "late".
  early->set_active(false);
  scene.frame(0.1f);
  early->set_active(true);
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("early.disable", "late.update", "early.enable", "early.update",
                                   "late.update"));
}

TEST_F(SceneLifecycle, DestroyWaitsForTheEndOfTheFrame) {
  SceneObject* doomed = nullptr;
  scene.load([&](Scene& s) {
    doomed = &s.create_object("doomed");
    doomed->add_component<Recorder>(journal, "doomed");
    s.create_object("kid", doomed).add_component<Recorder>(journal, "kid");
  });
  scene.frame(0.1f);
  journal.clear();
  // Only marks the object: find still returns it, and it and its child get one more update. At the
  // end of that frame the whole tree is disabled before any of it is destroyed.
  scene.destroy(*doomed);
  EXPECT_EQ(scene.find("doomed"), doomed);
  scene.frame(0.1f);
  EXPECT_THAT(journal, ElementsAre("doomed.update", "kid.update", "doomed.disable", "kid.disable",
                                   "doomed.destroy", "kid.destroy"));
  EXPECT_EQ(scene.find("doomed"), nullptr);
  EXPECT_EQ(scene.root_count(), 0u);
}

TEST_F(SceneLifecycle, FailingCallbackIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> lines;
  // The sink captures `lines` by reference, so the previous one is put back before the assertions,
  // where a failing ASSERT would leave the test early.
  LogSink previous =
      set_log_sink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  Recorder* broken = nullptr;
  scene.load([&](Scene& s) {
    broken = &s.create_object("broken").add_component<Recorder>(journal, "broken");
    s.create_object("healthy").add_component<Recorder>(journal, "healthy");
  });
  broken->throw_on_update = true;
  scene.frame(0.1f);
  scene.frame(0.1f);
  set_log_sink(previous);
  // "healthy" comes after "broken" in each frame, so its two updates show that the exception
  // stopped neither frame. Two logged lines for two frames show that the failing component goes on
  // being called.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "healthy.update"), 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr("broken: broken"));
}

TEST_F(SceneLifecycle, FindSkipsInactiveObjects) {
  scene.load([](Scene& s) {
    // Both objects share a name and a tag, and the inactive one is created first. The x of 1 tells
    // which of them the lookup returned.
    auto& hidden = s.create_object("managers");
    hidden.set_tag("Managers");
    hidden.set_active(false);
    auto& shown = s.create_object("managers");
    shown.set_tag("Managers");
    shown.transform().set_local_position({1, 0, 0});
  });
  ASSERT_NE(scene.find_with_tag("Managers"), nullptr);
  EXPECT_EQ(scene.find_with_tag("Managers")->transform().local_position().x, 1.0f);
  EXPECT_EQ(scene.find_with_tag("Nothing"), nullptr);
}

TEST_F(SceneLifecycle, TransformComposesThroughParents) {
  scene.load([](Scene& s) {
    auto& parent = s.create_object("parent");
    parent.transform().set_local_position({1, 2, 3});
    parent.transform().set_local_scale({2, 2, 2});
    auto& child = s.create_object("child", &parent);
    child.transform().set_local_position({1, 0, 0});
  });
  SceneObject& child = *scene.find("child");
  // The parent's scale applies to the child's offset before the parent's position is added: 1 + 2
  // * 1 = 3 in x. Setting the world position runs this backwards: (5 - 1) / 2 = 2.
  EXPECT_EQ(child.transform().position(), (Vec3{3, 2, 3}));
  child.transform().set_position({5, 2, 3});
  EXPECT_EQ(child.transform().local_position(), (Vec3{2, 0, 0}));
}

namespace {

// Updates every frame, and says when it next changes what is drawn.
class Timed : public Component {
 public:
  explicit Timed(float change) : change(change) {}
  float change;
  float next_change() const override { return change; }

 protected:
  // Empty, but needed: overriding it gives the component a per-frame call, which sets it apart
  // from Idle below.
  void on_update() override {}
};

// Updates every frame and says nothing about when it changes.
class Silent : public Component {
 protected:
  void on_update() override {}
};

// Has no per-frame call at all.
class Idle : public Component {};

}  // namespace

TEST_F(SceneLifecycle, NextChangeIsTheSoonestThatALiveUpdatingComponentSays) {
  Timed* soon = nullptr;
  Timed* later = nullptr;
  SceneObject* switched = nullptr;
  scene.load([&](Scene& s) {
    s.create_object("idle").add_component<Idle>();
    later = &s.create_object("later").add_component<Timed>(2.0f);
    switched = &s.create_object("soon");
    soon = &switched->add_component<Timed>(0.5f);
  });
  EXPECT_EQ(scene.next_change(), 0.0f) << "components yet to start change in their first frame";
  scene.frame(0.1f);
  // The smaller of 0.5 and 2.0. Idle does not override next_change either, yet it does not pull
  // the answer down to 0, since it never updates.
  EXPECT_EQ(scene.next_change(), 0.5f);
  switched->set_active(false);
  EXPECT_EQ(scene.next_change(), 2.0f) << "an inactive object's component says nothing";
  // Changed without telling the scene, so the answer has to be asked of the components anew on
  // each call.
  later->change = kNoChange;
  EXPECT_EQ(scene.next_change(), kNoChange);
  switched->set_active(true);
  soon->set_enabled(false);
  EXPECT_EQ(scene.next_change(), kNoChange) << "a disabled component says nothing";

  // One that does not say is taken to change every frame.
  scene.instantiate({.name = "silent", .build = [](SceneObject& o) { o.add_component<Silent>(); }});
  // Needed for the check to mean anything: before its first frame the new component would give 0
  // just for not having started.
  scene.frame(0.1f);
  EXPECT_EQ(scene.next_change(), 0.0f);
}

TEST_F(SceneLifecycle, ALoadInStepsCreatesNothingUntilBuiltThenOneRootAStep) {
  // Two build steps make two roots, "a" and "b", so four steps do work and the fifth returns
  // false.
  SceneLoad load(scene,
                 {[&](Scene& s) { s.create_object("a").add_component<Recorder>(journal, "a"); },
                  [&](Scene& s) {
                    auto& b = s.create_object("b");
                    b.add_component<Recorder>(journal, "b");
                    s.create_object("c", &b).add_component<Recorder>(journal, "c");
                  }});
  ASSERT_TRUE(load.step());
  EXPECT_TRUE(journal.empty()) << "a first build step creates nothing";
  EXPECT_FALSE(scene.loaded());
  ASSERT_TRUE(load.step());
  EXPECT_TRUE(journal.empty()) << "nor does the last one";
  // The scene counts as loaded once the last build step is done, though no component has had its
  // create call yet.
  EXPECT_TRUE(scene.loaded());
  ASSERT_TRUE(load.step());
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable"));
  ASSERT_TRUE(load.step());
  EXPECT_THAT(journal,
              ElementsAre("a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable"))
      << "a root's whole tree in its step, in the order a load at once keeps";
  EXPECT_FALSE(load.step());
  journal.clear();
  scene.frame(0.1f);
  EXPECT_THAT(journal,
              ElementsAre("a.start", "b.start", "c.start", "a.update", "b.update", "c.update"));
}
