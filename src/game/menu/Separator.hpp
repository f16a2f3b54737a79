// The header above a pack's buttons: stars counted towards a free pack, the premium label, or
// the name of the player's own pack.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"

namespace shardsight::engine {
class UiImage;
class Text;
}  // namespace shardsight::engine

namespace shardsight::game {

class PackData;

class Separator : public engine::Component {
 public:
  engine::Text* starsText = nullptr;
  engine::Text* premiumText = nullptr;
  engine::Text* ownText = nullptr;
  engine::UiImage* starLockedImage = nullptr;
  engine::UiImage* starUnlockedImage = nullptr;
  const PackData* pack = nullptr;

  void Init(const PackData& shown);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  void ResetUI();

  engine::Subscription statusesChanged_;
};

}  // namespace shardsight::game
