// Trails and particle bursts over game time.
#include "engine/render/ParticleBurst.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

using namespace shardsight::engine;

// Steps a scene through game time at a fixed 0.1 seconds a frame and counts what a trail and a
// particle burst still hold. The objects are built while the scene loads, and the pointers taken
// there are used afterwards to move, show or query them.
TEST(Trail, FollowsItsObjectForItsLifetimeAndClears) {
  Scene scene;
  scene.time().set_fixed_delta(0.1f);
  TrailRenderer* trail = nullptr;
  scene.load([&](Scene& s) {
    trail = &s.create_object("hand").add_component<TrailRenderer>();
    trail->lifetime = 0.35f;
    trail->start_color = {1, 0, 0, 1};
    trail->end_color = {1, 0, 0, 0};
  });
  for (int i = 0; i < 3; ++i) {
    trail->transform().set_position({i * 1.0f, 0, 0});
    scene.frame(0);
  }
  EXPECT_EQ(trail->point_count(), 3u);
  DrawList list;
  trail->draw(list);
  EXPECT_FALSE(list.empty());

  // Standing still adds nothing; points older than the lifetime fall off.
  for (int i = 0; i < 3; ++i) scene.frame(0);
  // The points date from about 0.1, 0.2 and 0.3 seconds. At 0.6 they are 0.5, 0.4 and 0.3 old, and
  // only the last is within 0.35.
  EXPECT_EQ(trail->point_count(), 1u);

  trail->clear();
  EXPECT_EQ(trail->point_count(), 0u);
  DrawList cleared;
  trail->draw(cleared);
  EXPECT_TRUE(cleared.empty());
}

TEST(ParticleBurst, PlaysWhenShownAndDiesOut) {
  Scene scene;
  scene.time().set_fixed_delta(0.1f);
  SceneObject* effect = nullptr;
  ParticleBurst* burst = nullptr;
  scene.load([&](Scene& s) {
    effect = &s.create_object("effect");
    burst = &effect->add_component<ParticleBurst>();
    burst->count = 10;
    burst->lifetime = 0.5f;
    // Hidden before loading ends, so the burst has not played when the first count is taken.
    effect->set_active(false);
  });
  EXPECT_EQ(burst->alive(), 0u);
  effect->set_active(true);
  EXPECT_EQ(burst->alive(), 10u);
  // Five frames of 0.1 seconds reach the lifetime of 0.5.
  for (int i = 0; i < 5; ++i) scene.frame(0);
  EXPECT_EQ(burst->alive(), 0u);
}
