// A node of the scene: name, tag, active flag, transform, children and components.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shardsight::engine {

class Scene;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  // Enables or disables every component below that this changes, and creates the ones not yet
  // created; deactivation stops their routines.
  void set_active(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  SceneObject* parent() const { return parent_; }
  std::size_t child_count() const { return children_.size(); }
  SceneObject& child(std::size_t index) const { return *children_[index]; }
  // Moves this object under another (nullptr: to the scene's top level); keeps the local values.
  void set_parent(SceneObject* parent);
  // A child by name, one level down.
  SceneObject* find_child(std::string_view name) const;

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    attach(std::move(component));
    return added;
  }

  template <class T>
  T* get_component() const {
    for (const auto& c : components_) {
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
  }

  // Every component of type T on this object, in the order they were added.
  template <class T>
  void get_components(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    }
  }

  // Depth first, this object first, inactive objects included.
  template <class T>
  void get_components_in_children(std::vector<T*>& out) const {
    if (auto* found = get_component<T>()) out.push_back(found);
    for (const auto& child : children_) child->get_components_in_children(out);
  }

  std::size_t component_count() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_[index]; }

  bool destroy_pending() const { return destroy_pending_; }

 private:
  friend class Scene;

  void attach(std::unique_ptr<Component> component);

  Scene& scene_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool destroy_pending_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace shardsight::engine
