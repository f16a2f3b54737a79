// Behaviour attached to a scene object, called by the scene at fixed points of its life.
//
// The order a component can rely on:
//  - on_create: once, when its object is first active in the hierarchy (at once for an active
//    object of a running scene; after the whole tree is built when a template is instantiated or
//    the scene is loaded; on first activation for an object that starts inactive). Every
//    component of a scene being loaded is created before any on_start of that scene.
//  - on_enable / on_disable: whenever the component starts or stops taking part, that is when it
//    is enabled and its object is active in the hierarchy (a parent's activation counts). The first
//    on_enable follows on_create directly. Deactivating the object also stops its routines.
//  - on_start: once, before the component's first on_update, in creation order; components that
//    become live during a frame's update pass start in the next frame.
//  - on_update: once a frame while live, in creation order.
//  - on_destroy: when the object is destroyed at the end of the frame (after on_disable).
// An exception that escapes any of these is logged as one line naming the object; the scene goes
// on with the next call.
#pragma once

#include "engine/scene/Routine.hpp"

#include <limits>

namespace shardsight::engine {

// What next_change() says when nothing will change until something comes from outside.
inline constexpr float kNoChange = std::numeric_limits<float>::infinity();

class Scene;
class SceneObject;
class Transform;
class GameTime;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& scene_object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const GameTime& time() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, created, and its object active in the hierarchy.
  bool live() const { return live_; }

  // How soon this component's on_update may next change what is drawn when nothing comes from
  // outside (input, the screen's size, a call from the platform): 0 for the next frame, else
  // seconds of game time, or kNoChange. Frame loops rest on it, so a component that updates and
  // does not say is taken to change something in every frame.
  virtual float next_change() const { return 0.0f; }

  RoutineHandle start_routine(Routine routine);
  void stop_routine(RoutineHandle& handle) { handle.stop(); }
  void stop_all_routines();

 protected:
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_start() {}
  // Doing nothing here also tells the scene that this kind of component needs no per-frame call:
  // it is skipped from then on, so pieces and widgets without one cost nothing each frame.
  virtual void on_update() { updates_ = false; }
  virtual void on_destroy() {}

 private:
  friend class Scene;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool updates_ = true;
};

}  // namespace shardsight::engine
