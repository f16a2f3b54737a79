// Animator states: the button punch and the star pop-in, in game time.
#include "engine/scene/Scene.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <gtest/gtest.h>

using namespace shardsight::engine;

namespace {

// One animated object in a scene of its own. Tests start a state, advance time with seconds() and
// read the values back relative to the starting scale.
struct Animated {
  Animated() {
    scene.time().set_fixed_delta(0.02f);
    scene.load([&](Scene& s) {
      object = &s.create_object("star");
      // A starting scale other than 1 shows that states multiply the object's own scale instead of
      // replacing it; scale() divides the 2 out again.
      object->transform().set_local_scale(Vec3{2.0f});
      animator = &object->add_component<Animator>();
    });
  }
  void seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 5 still gives 5 frames for
    // 0.1 s. The scene's fixed delta moves the time, which is why frame() gets 0.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) scene.frame(0);
  }
  float scale() const { return object->transform().local_scale().x / 2.0f; }
  // Needs a WidgetGroup on the object, which "result" brings with it and "Pressed" does not.
  float alpha() const { return object->get_component<WidgetGroup>()->alpha; }

  Scene scene;
  SceneObject* object = nullptr;
  Animator* animator = nullptr;
};

}  // namespace

TEST(Animator, PressedPunchesTheScaleAndReturns) {
  Animated a;
  a.animator->play("Pressed");
  EXPECT_EQ(a.animator->playing(), "Pressed");
  a.seconds(0.1f);
  EXPECT_NEAR(a.scale(), 0.9f, 1e-4f);
  // 0.3 s in all, by which time the state has ended and the scale is exactly back.
  a.seconds(0.2f);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  EXPECT_EQ(a.animator->playing(), "");
  EXPECT_EQ(a.object->get_component<WidgetGroup>(), nullptr) << "no alpha keys, no group";
}

TEST(Animator, ResultPopsInFromNothing) {
  Animated a;
  a.animator->play("result");
  EXPECT_EQ(a.scale(), 0.0f) << "the first frame shows at once";
  EXPECT_EQ(a.alpha(), 0.0f);
  a.seconds(0.26f);
  EXPECT_GT(a.scale(), 1.0f) << "overshoots";
  // 0.56 s in all: the overshoot has settled and the state is over.
  a.seconds(0.3f);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  EXPECT_FLOAT_EQ(a.alpha(), 1.0f);
  EXPECT_EQ(a.animator->playing(), "");
}

TEST(Animator, HidingTheObjectEndsTheStateAtItsFinalValues) {
  Animated a;
  a.animator->play("result");
  a.seconds(0.1f);
  // Hiding jumps straight to the end values, without another frame. Otherwise the object would
  // come back half grown and half transparent.
  a.object->set_active(false);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  EXPECT_FLOAT_EQ(a.alpha(), 1.0f);
  EXPECT_EQ(a.animator->playing(), "");
}

TEST(Animator, AStatePlayedWhileHiddenRunsOnceShown) {
  Animated a;
  a.object->set_active(false);
  a.animator->play("result");
  a.seconds(1.0f);
  // play() applied the first frame even though the object is hidden, and the second of frames did
  // not move it on.
  EXPECT_EQ(a.scale(), 0.0f) << "hidden: no game time passes for it";
  a.object->set_active(true);
  a.seconds(0.5f);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
}

TEST(Animator, UnknownStatesAreIgnored) {
  Animated a;
  // An unknown name neither throws nor touches the scale.
  a.animator->play("Missing");
  EXPECT_EQ(a.animator->playing(), "");
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  EXPECT_TRUE(a.animator->has_state("Pressed"));
  EXPECT_TRUE(a.animator->has_state("result"));
}
