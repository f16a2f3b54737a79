// Gives the text label on its object the text of a string id in the player's language, once.
#pragma once

#include "engine/scene/Component.hpp"
#include "game/localization/LocalizedTextStyle.hpp"

#include <string>

namespace shardsight::game {

class SetLocalizedText : public engine::Component {
 public:
  std::string StringID;
  CASE_TYPE caseType = CASE_TYPE::UPPER_FIRST;

  // Needs an engine::TextTarget (the text label) on the same object and loaded tables.
  void LocalizeText();

 protected:
  void on_start() override { LocalizeText(); }
};

}  // namespace shardsight::game
