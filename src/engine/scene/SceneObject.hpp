// A node of the scene: name, tag, active flag, transform, children and components.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Stamp.hpp"
#include "engine/scene/Transform.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shardsight::engine {

class Scene;
class SceneLoad;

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

  // The first component of type T. The answer is kept per type until a component is added, so
  // asking every frame costs a short search instead of a cast per component.
  template <class T>
  T* get_component() const {
    return const_cast<T*>(static_cast<const T*>(look_up<T>().first));
  }

  // Every component of type T on this object, in the order they were added.
  template <class T>
  void get_components(std::vector<T*>& out) const {
    for_each_component<T>([&out](T& found) { out.push_back(&found); });
  }

  // Calls `f(T&)` for every component of type T, in the order they were added.
  template <class T, class F>
  void for_each_component(F&& f) const {
    const LookUp found = look_up<T>();
    if (found.count == 0) return;
    if (found.count == 1) {
      f(*const_cast<T*>(static_cast<const T*>(found.first)));
      return;
    }
    for (const auto& c : components_) {
      if (auto* match = dynamic_cast<T*>(c.get())) f(*match);
    }
  }

  // Depth first, this object first, inactive objects included.
  template <class T>
  void get_components_in_children(std::vector<T*>& out) const {
    if (auto* found = get_component<T>()) out.push_back(found);
    for (const auto& child : children_) child->get_components_in_children(out);
  }

  std::size_t component_count() const { return components_.size(); }
  // Renewed whenever a component is added; no two objects show the same one (see Stamp.hpp).
  std::uint64_t components_stamp() const { return components_stamp_; }
  Component& component(std::size_t index) const { return *components_[index]; }

  bool destroy_pending() const { return destroy_pending_; }

 private:
  friend class Scene;
  friend class SceneLoad;

  void attach(std::unique_ptr<Component> component);

  // What a search for one type found: its first match and how many there are.
  struct LookUp {
    const void* type;
    const void* first;
    std::size_t count;
  };
  // One distinct address per type: a variable, since identical functions may be merged.
  template <class T>
  static inline const char type_tag = 0;

  template <class T>
  LookUp look_up() const {
    for (std::size_t i = 0; i < look_up_count_; ++i) {
      if (look_ups_[i].type == &type_tag<T>) return look_ups_[i];
    }
    for (const LookUp& known : more_look_ups_) {
      if (known.type == &type_tag<T>) return known;
    }
    LookUp made{&type_tag<T>, nullptr, 0};
    for (const auto& c : components_) {
      if (auto* match = dynamic_cast<T*>(c.get())) {
        if (made.count++ == 0) made.first = match;
      }
    }
    if (look_up_count_ < look_ups_.size()) {
      look_ups_[look_up_count_++] = made;
    } else {
      more_look_ups_.push_back(made);
    }
    return made;
  }

  Scene& scene_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool destroy_pending_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Searches answered since the last component was added: the first few inside the object, next
  // to what a frame reads of it, since the renderer asks every object for the same few types.
  mutable std::array<LookUp, 4> look_ups_{};
  mutable std::size_t look_up_count_ = 0;
  mutable std::vector<LookUp> more_look_ups_;
  std::uint64_t components_stamp_ = next_stamp();
};

}  // namespace shardsight::engine
