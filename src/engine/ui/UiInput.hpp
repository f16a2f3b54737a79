// Feeds one frame of the pointer to the UI each frame, seen through the main camera.
//
// It sits with the event system, whose drag threshold it applies. The pointer comes from the
// platform's input unless `source` provides another, as a test or a tool may.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/PointerState.hpp"

#include <functional>

namespace shardsight::engine {

class EventSystem;

class UiInput : public Component {
 public:
  // The event system on this object when left empty.
  EventSystem* event_system = nullptr;
  std::function<PointerState()> source;

  // Screen pixels a press must move to become a drag: the event system's threshold.
  float drag_threshold() const;
  const PointerRouter& router() const { return router_; }
  // Routes what comes from outside; a source of its own may move by itself.
  float next_change() const override { return source ? 0.0f : kNoChange; }

 protected:
  void on_create() override;
  void on_update() override;

 private:
  PointerRouter router_;
};

}  // namespace shardsight::engine
