// The strip of the screen's top that holds the sound and settings buttons: on the menu its ends
// line up with the level grid's outer edges, so the icons stand over the outer columns however
// wide the screen; elsewhere (a level) it spans the safe area, the icons in its corners.
#pragma once

#include "engine/scene/Component.hpp"

namespace shardsight::game {

class MenuScrollView;

class MenuBar : public engine::Component {
 public:
  // Set in the scene.
  const MenuScrollView* menu = nullptr;

  // The menu shown or hidden after this frame's update moves the bar's ends in the next.
  float next_change() const override;

 protected:
  void on_update() override;

 private:
  // How far in from the safe area's sides the bar's ends stand now.
  float inset() const;
};

}  // namespace shardsight::game
