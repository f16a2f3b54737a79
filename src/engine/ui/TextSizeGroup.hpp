// Sibling labels that show at one size, the largest at which every one of them fits: a long word
// in one language leaves no label of a row smaller than its neighbours.
#pragma once

#include "engine/scene/Component.hpp"

#include <vector>

namespace shardsight::engine {

class Text;

class TextSizeGroup : public Component {
 public:
  // The labels of the row; those on hidden objects do not count.
  std::vector<Text*> members;

  // A label shown or rewritten after this frame's update takes the row's size in the next.
  float next_change() const override;

 protected:
  void on_update() override;

 private:
  // The largest size at which every shown member fits; 0 when none shows.
  float shared_size() const;
};

}  // namespace shardsight::engine
