// Feeds one frame of the pointer to the UI each frame, seen through the main camera.
//
// The pointer comes from `source`, which the platform's input adapter provides; a test or a
// script can provide its own.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/PointerState.hpp"

#include <functional>

namespace shardsight::engine {

class UiInput : public Component {
 public:
  std::function<PointerState()> source;
  // Screen pixels the pointer must move before a press becomes a drag.
  float drag_threshold = 8.0f;

  const PointerRouter& router() const { return router_; }

 protected:
  void on_update() override;

 private:
  PointerRouter router_;
};

}  // namespace shardsight::engine
