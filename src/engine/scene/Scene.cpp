// The scene: owns every object, runs the component lifecycle and the frame routines.
#include "engine/scene/Scene.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <exception>

namespace shardsight::engine {

// A throwing callback ends here, so the loops that call this go on with the next component. The
// state flags are set before each call and stay set, so a failed on_start or on_create is not
// tried again.
template <class F>
void Scene::guarded(const Component& component, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    log_error(component.scene_object().name(), e.what());
  } catch (...) {
    log_error(component.scene_object().name(), "unknown error");
  }
}

namespace {
Scene*& active_scene() {
  static Scene* scene = nullptr;
  return scene;
}
std::uint64_t next_generation = 1;
}  // namespace

Scene::Scene() : generation_(next_generation++) {
  active_scene() = this;
}

Scene* Scene::active() {
  return active_scene();
}

Scene::~Scene() {
  // Deactivating all roots before tearing down the first lets on_disable callbacks run while every
  // object still exists. The two component lists hold plain pointers into the roots, so they are
  // emptied before the roots are freed.
  tearing_down_ = true;
  for (auto& root : roots_) root->set_active(false);
  for (auto& root : roots_) tear_down(*root);
  unstarted_.clear();
  updating_.clear();
  roots_.clear();
  // A newer scene may have taken over as the active one; it stays so.
  if (active_scene() == this) active_scene() = nullptr;
}

void Scene::load(const std::function<void(Scene&)>& build) {
  SceneLoad load(*this, {build});
  while (load.step()) {
  }
}

// The building count goes up once for the whole list, not once per build, so creation stays
// deferred from here until the last build has returned, even in a scene loaded before.
SceneLoad::SceneLoad(Scene& scene, std::vector<std::function<void(Scene&)>> builds)
    : scene_(scene), builds_(std::move(builds)) {
  if (builds_.empty()) {
    scene_.loaded_ = true;
  } else {
    ++scene_.building_;
  }
}

// With two builds that make three roots, calls one and two build, calls three to five create one
// root's components each, and the sixth returns false.
bool SceneLoad::step() {
  if (built_ < builds_.size()) {
    builds_[built_++](scene_);
    if (built_ == builds_.size()) {
      --scene_.building_;
      scene_.loaded_ = true;
    }
    return true;
  }
  // Creation may make more roots on the way; they are created in their turn.
  if (created_ >= scene_.roots_.size()) return false;
  scene_.refresh(*scene_.roots_[created_++]);
  return true;
}

// The object lives on the heap, so the returned reference stays valid when the sibling list grows.
SceneObject& Scene::create_object(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& created = *object;
  if (parent) {
    created.parent_ = parent;
    created.transform_.set_parent(&parent->transform_);
  }
  siblings_of(parent).push_back(std::move(object));
  return created;
}

// While the count is raised, refresh() creates nothing. An instantiate inside another's build
// finds the count still at 1 after its own decrement and leaves creation to the outer call.
SceneObject& Scene::instantiate(const Template& source, SceneObject* parent) {
  ++building_;
  SceneObject& root = create_object(source.name, parent);
  try {
    if (source.build) source.build(root);
  } catch (...) {
    --building_;
    // The half-built tree is only queued here and goes away at the next flush; the caller gets the
    // exception.
    destroy(root);
    throw;
  }
  --building_;
  if (!deferring()) refresh(root);
  return root;
}

void Scene::destroy(SceneObject& object) {
  // The flag keeps an object from entering the queue twice.
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  destroy_queue_.push_back(&object);
}

namespace {

// An inactive object hides its whole subtree. Since the search starts at a root, checking each
// object's own flag on the way down amounts to checking the hierarchy.
SceneObject* find_depth_first(const SceneObject& object, auto&& matches) {
  if (!object.active_self()) return nullptr;
  if (matches(object)) return const_cast<SceneObject*>(&object);
  for (std::size_t i = 0; i < object.child_count(); ++i) {
    if (auto* found = find_depth_first(object.child(i), matches)) return found;
  }
  return nullptr;
}

}  // namespace

SceneObject* Scene::find_with_tag(std::string_view tag) const {
  for (const auto& root : roots_) {
    auto* found = find_depth_first(*root, [tag](const SceneObject& o) { return o.tag() == tag; });
    if (found) return found;
  }
  return nullptr;
}

SceneObject* Scene::find(std::string_view name) const {
  for (const auto& root : roots_) {
    auto* found =
        find_depth_first(*root, [name](const SceneObject& o) { return o.name() == name; });
    if (found) return found;
  }
  return nullptr;
}

void Scene::frame(float real_seconds) {
  time_.advance(real_seconds);
  routines_.begin_frame(time_.frame());
  // Components started here may create more; those start in this same pass.
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Component& c = *unstarted_[i];
    if (c.live_ && !c.started_) {
      c.started_ = true;
      guarded(c, [&c] { c.on_start(); });
    }
  }
  // Components that are not live yet stay in the list and start in the first frame that finds them
  // live.
  std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
  // The count is fixed before the loop, so a component created by an on_update waits for the next
  // frame, where its on_start comes first.
  const std::size_t updating = updating_.size();
  for (std::size_t i = 0; i < updating; ++i) {
    Component& c = *updating_[i];
    if (c.live_ && c.started_ && c.updates_) guarded(c, [&c] { c.on_update(); });
  }
  std::erase_if(updating_, [](const Component* c) { return !c->updates_; });
  routines_.resume(time_.delta());
  // Freeing objects comes last because the loops above hold plain pointers to components; an
  // object destroyed by an early on_update is still there for the rest of the frame.
  flush_destroyed();
}

// If a routine wakes in 2 s and a live component changes in 0.5 s, the answer is 0.5. A live
// component still to start makes it 0 at once.
float Scene::next_change() const {
  for (const Component* c : unstarted_) {
    if (c->live_ && !c->started_) return 0.0f;
  }
  float soonest = routines_.next_wake();
  for (const Component* c : updating_) {
    if (c->live_ && c->started_ && c->updates_) soonest = std::min(soonest, c->next_change());
  }
  return soonest;
}

void Scene::refresh(SceneObject& object) {
  refresh(object, object.active_in_hierarchy());
}

void Scene::refresh(SceneObject& object, bool active_in_hierarchy) {
  // Callbacks may add components or children on the way, so walk by index.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    refresh(*object.components_[i], active_in_hierarchy);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    SceneObject& child = *object.children_[i];
    refresh(child, active_in_hierarchy && child.active_);
  }
}

void Scene::refresh(Component& c, bool active_in_hierarchy) {
  if (active_in_hierarchy && !c.created_ && !deferring()) {
    // Set before on_create runs, so a refresh set off from inside that callback does not create
    // the component again.
    c.created_ = true;
    unstarted_.push_back(&c);
    updating_.push_back(&c);
    guarded(c, [&c] { c.on_create(); });
    // on_create may have switched its own object off.
    active_in_hierarchy = c.scene_object().active_in_hierarchy();
  }
  const bool live = c.created_ && c.enabled_ && active_in_hierarchy;
  // Only a change of state calls back, so refreshing a tree twice is harmless.
  if (live != c.live_) {
    c.live_ = live;
    if (live) {
      guarded(c, [&c] { c.on_enable(); });
    } else {
      guarded(c, [&c] { c.on_disable(); });
    }
  }
  // Switching off just the component leaves its routines running; only an inactive object, or one
  // below an inactive parent, stops them.
  if (c.created_ && !active_in_hierarchy) routines_.stop_all(c);
}

void Scene::flush_destroyed() {
  // Callbacks run during teardown may queue further objects; those form another batch in the same
  // flush.
  while (!destroy_queue_.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(destroy_queue_);
    // An object below another doomed one goes with it.
    std::vector<SceneObject*> tops;
    // If a parent and its child are both queued, only the parent is kept, since freeing it frees
    // the child too.
    for (SceneObject* object : batch) {
      bool covered = false;
      for (SceneObject* p = object->parent_; p && !covered; p = p->parent_) {
        covered = p->destroy_pending_;
      }
      if (!covered) tops.push_back(object);
    }
    for (SceneObject* object : tops) {
      if (object->active_) object->set_active(false);
      tear_down(*object);
    }
    // The lists are purged while the components still exist, because the test reads object_ from
    // each of them; the erase below then frees the trees.
    const auto torn_down = [](const Component* c) { return c->object_ == nullptr; };
    std::erase_if(unstarted_, torn_down);
    std::erase_if(updating_, torn_down);
    for (SceneObject* object : tops) {
      auto& siblings = siblings_of(object->parent_);
      std::erase_if(siblings, [object](const auto& o) { return o.get() == object; });
    }
  }
}

// Parents go before their children. A component never created gets no on_destroy, and object_ is
// cleared last because guarded() needs it to name the object in the log.
void Scene::tear_down(SceneObject& object) {
  for (auto& c : object.components_) {
    if (c->live_) {
      c->live_ = false;
      guarded(*c, [&c] { c->on_disable(); });
    }
    routines_.stop_all(*c);
    if (c->created_) guarded(*c, [&c] { c->on_destroy(); });
    c->object_ = nullptr;  // marks it for removal from the update order
  }
  for (auto& child : object.children_) tear_down(*child);
}

std::vector<std::unique_ptr<SceneObject>>& Scene::siblings_of(SceneObject* parent) {
  return parent ? parent->children_ : roots_;
}

}  // namespace shardsight::engine
