// Keeps the UI drag threshold the same physical distance on every screen density.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/ui/EventSystem.hpp"

namespace shardsight::game {

class AdaptingEventSystemDragThreshold : public engine::Component {
 public:
  engine::EventSystem* eventSystem = nullptr;
  // Dots per inch at which referencePixelDrag applies unchanged; positive.
  int referenceDPI = 100;
  float referencePixelDrag = 8;
  bool runOnCreate = true;

  // Sets the event system's drag threshold for a screen of this many dots per inch.
  void UpdatePixelDrag(float screenDpi);

  // Back to the defaults, with the event system on the same object. The engine has no hook for
  // a component being attached, so the scene assembly calls this right after attaching one.
  void Reset();

 protected:
  void on_create() override;
};

}  // namespace shardsight::game
