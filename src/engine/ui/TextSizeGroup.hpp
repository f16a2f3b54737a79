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

 protected:
  void on_update() override;
};

}  // namespace shardsight::engine
