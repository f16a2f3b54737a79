// Layers drawn one over another (the panels) of which only the top one shows: a panel opened over
// another hides it until it closes again, rather than letting its edges and buttons show around
// the new one. A covered layer stays as it is, only undrawn.
#pragma once

#include "engine/scene/Component.hpp"

#include <vector>

namespace shardsight::engine {

class WidgetGroup;

class LayerStack : public Component {
 public:
  // In drawing order, the last one on top; each fades through its object's widget group.
  std::vector<WidgetGroup*> layers;

 protected:
  void on_update() override;
};

}  // namespace shardsight::engine
