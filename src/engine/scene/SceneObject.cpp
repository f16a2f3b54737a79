// A node of the scene.
#include "engine/scene/SceneObject.hpp"

#include "engine/scene/Scene.hpp"

#include <algorithm>

namespace shardsight::engine {

// Stores changes to activity, parent and components, then hands them to Scene::refresh, which runs
// the callbacks they call for. While the scene is deferring, that refresh is left out, and load or
// instantiate refreshes the tree it has built.
SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {
  // Lets Transform::changed reach the transforms below through this object's children.
  transform_.owner_ = this;
}

SceneObject::~SceneObject() = default;

bool SceneObject::active_in_hierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void SceneObject::set_active(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (!scene_.deferring() || scene_.tearing_down()) scene_.refresh(*this);
}

void SceneObject::set_parent(SceneObject* parent) {
  if (parent == parent_) return;
  auto& from = scene_.siblings_of(parent_);
  auto it =
      std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == this; });
  // Ownership is taken out first, so the erase drops an empty pointer and not this object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  transform_.set_parent(parent ? &parent->transform_ : nullptr);
  scene_.siblings_of(parent).push_back(std::move(self));
  if (!scene_.deferring()) scene_.refresh(*this);
}

SceneObject* SceneObject::find_child(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& attached = *component;
  // Objects mostly carry a few components: one allocation for them instead of one per doubling.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(component));
  // Kept answers include misses: a stored count of 0 would hide the new component. Cleared before
  // the refresh, as on_create may already search.
  look_up_count_ = 0;
  more_look_ups_.clear();
  components_stamp_ = next_stamp();
  if (!scene_.deferring()) scene_.refresh(attached, active_in_hierarchy());
}

}  // namespace shardsight::engine
