// Layers drawn one over another (the panels) of which only the top one shows: a panel opened over
// another hides it until it closes again, rather than letting its edges and buttons show around
// the new one. A covered layer stays as it is, only undrawn.
#pragma once

#include "engine/scene/Component.hpp"

#include <functional>
#include <vector>

namespace shardsight::engine {

class WidgetGroup;

class LayerStack : public Component {
 public:
  // In drawing order, the last one on top; each fades through its object's widget group.
  std::vector<WidgetGroup*> layers;

  // A panel opened by a routine, after this frame's update, is hidden beneath in the next.
  float next_change() const override;

 protected:
  void on_update() override;

 private:
  // Calls `visit` with each layer and its alpha: none under a shown layer.
  void visit_alphas(const std::function<void(WidgetGroup&, float)>& visit) const;
};

}  // namespace shardsight::engine
