// A rectangle laid out one of several ways: the first whose size fits the room its parent has, or
// else the last. A panel is tall on a phone and wide on a short landscape window, each way with
// its own place and its own places for what it holds.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/RectPlace.hpp"

#include <utility>
#include <vector>

namespace shardsight::engine {

class RectTransform;

class FittingLayout : public Component {
 public:
  struct Way {
    // Where the rectangle itself stands this way, whose size must fit.
    RectPlace place;
    // Where the rectangles inside go this way.
    std::vector<std::pair<RectTransform*, RectPlace>> places;
  };
  // In order of preference.
  std::vector<Way> ways;
  // Kept free between the rectangle and its parent's edges.
  float margin = 16.0f;

  // The way in force; -1 before the first fit.
  int chosen() const { return chosen_; }
  void fit();
  // Follows its parent's room, which only the screen changes.
  float next_change() const override { return kNoChange; }

 protected:
  void on_create() override { fit(); }
  // Shown, it fits at once: the focus looks for its buttons in the same frame.
  void on_enable() override { fit(); }
  void on_update() override { fit(); }

 private:
  int chosen_ = -1;
};

}  // namespace shardsight::engine
