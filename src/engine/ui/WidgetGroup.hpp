// A group of widgets faded together, which can also catch the pointer over its rectangle.
#pragma once

#include "engine/scene/Component.hpp"

namespace shardsight::engine {

class SceneObject;

class WidgetGroup : public Component {
 public:
  // Multiplies the alpha of every widget on this object and below it.
  float alpha = 1.0f;
  // While the group's object is shown, its rectangle takes every pointer event over it that no
  // widget drawn above it takes, so nothing drawn beneath the group receives it.
  bool blocks_input = false;

  // The product of the alphas of the enabled groups on `object` and on every object above it.
  static float alpha_at(const SceneObject& object);
};

}  // namespace shardsight::engine
