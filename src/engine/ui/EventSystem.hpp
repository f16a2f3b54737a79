// The UI event system: for now only the distance a pointer must move before a drag starts.
#pragma once

#include "engine/scene/Component.hpp"

namespace shardsight::engine {

class EventSystem : public Component {
 public:
  // Pixels a pointer moves before a press becomes a drag; 8 is 0.08 inch at 100 dpi.
  int pixel_drag_threshold = 8;
};

}  // namespace shardsight::engine
