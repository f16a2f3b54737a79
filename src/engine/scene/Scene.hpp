// The scene: owns every object, runs the component lifecycle and the frame routines.
//
// One frame (after the platform has polled input): the frame clock advances; every live
// component not yet started gets on_start, in creation order; every live component gets
// on_update, in creation order; routines resume; objects destroyed during the frame go away.
// Rendering follows, outside the scene. See Component.hpp for the lifecycle a component sees.
#pragma once

#include "engine/scene/GameTime.hpp"
#include "engine/scene/RoutineScheduler.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::engine {

class SceneLoad;

class Scene {
 public:
  // The newest scene becomes the active one, the scene that the game's singletons search.
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Deactivates every object (on_disable), then destroys them (on_destroy).
  ~Scene();

  // Builds the scene's objects; their components are created together once `build` returns,
  // so that every creation comes before any first frame. SceneLoad does the same in steps.
  void load(const std::function<void(Scene&)>& build);

  // The scene that the game's lazily found singletons search; nullptr when none is alive.
  static Scene* active();
  // Tells scenes apart even when one is made where another was freed; a cache keyed by it
  // never outlives its scene.
  std::uint64_t generation() const { return generation_; }
  bool loaded() const { return loaded_; }
  bool tearing_down() const { return tearing_down_; }

  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  // Builds the template's tree under `parent`; its components are created after the whole tree
  // exists, or on first activation when the tree starts inactive.
  SceneObject& instantiate(const Template& source, SceneObject* parent = nullptr);
  // Takes effect at the end of the frame.
  void destroy(SceneObject& object);

  // The first object active in the hierarchy with this tag or name, depth first.
  SceneObject* find_with_tag(std::string_view tag) const;
  SceneObject* find(std::string_view name) const;

  std::size_t root_count() const { return roots_.size(); }
  SceneObject& root(std::size_t index) const { return *roots_[index]; }

  // Runs one frame of game logic after `real_seconds` of wall time.
  void frame(float real_seconds);
  // Seconds of game time until a frame may draw something new when nothing comes from outside:
  // 0 for the next frame, kNoChange when nothing is under way. The soonest of every live
  // component's next_change(), of the routines' waits and of components yet to start.
  float next_change() const;

  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }

  // Runs a component callback, logging an exception as one line instead of passing it on.
  template <class F>
  static void guarded(const Component& component, F&& call);

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneLoad;

  // Brings every component below `object` in line with its object's activity.
  void refresh(SceneObject& object);
  void refresh(SceneObject& object, bool active_in_hierarchy);
  void refresh(Component& component, bool active_in_hierarchy);
  bool deferring() const { return !loaded_ || building_ > 0; }

  void flush_destroyed();
  void tear_down(SceneObject& object);
  std::vector<std::unique_ptr<SceneObject>>& siblings_of(SceneObject* parent);

  std::vector<std::unique_ptr<SceneObject>> roots_;
  // Both in creation order. A component leaves the first once started and the second once it
  // shows it needs no per-frame call, so a frame walks only what may still need it.
  std::vector<Component*> unstarted_;
  std::vector<Component*> updating_;
  std::vector<SceneObject*> destroy_queue_;
  GameTime time_;
  RoutineScheduler routines_;
  std::uint64_t generation_;
  int building_ = 0;
  bool loaded_ = false;
  bool tearing_down_ = false;
};

// Loads a scene in steps, for a start that must not hold its thread for long: each build step,
// then the creation of each root object's components, one step a call, in the order Scene::load
// keeps. Until the last step the scene is loading: what is built is not yet created
// (Component.hpp), and no frame may run.
class SceneLoad {
 public:
  SceneLoad(Scene& scene, std::vector<std::function<void(Scene&)>> builds);
  // Runs the next step; false once the scene is loaded, when there was none left to run.
  bool step();

 private:
  Scene& scene_;
  std::vector<std::function<void(Scene&)>> builds_;
  std::size_t built_ = 0;
  std::size_t created_ = 0;  // roots whose components are created
};

}  // namespace shardsight::engine
