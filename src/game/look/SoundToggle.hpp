// Shows the sound-off marker exactly while sounds are off.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"

namespace shardsight::engine {
class UiImage;
}

namespace shardsight::game {

class SoundToggle : public engine::Component {
 public:
  engine::UiImage* image = nullptr;

  void ResetUI();

 protected:
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Subscription soundsOnChanged_;
};

}  // namespace shardsight::game
