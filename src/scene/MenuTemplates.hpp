// The level menu's two object templates: a level button and a pack header.
#pragma once

#include "engine/scene/Template.hpp"

namespace shardsight::scene {

class UiBuilder;

// Both templates build from `ui`'s content, which must outlive the scene.
engine::Template MakeLevelButtonTemplate(UiBuilder& ui);
engine::Template MakeSeparatorTemplate(UiBuilder& ui);
// The own pack's "+" button, which asks for a picture.
engine::Template MakeAddPictureButtonTemplate(UiBuilder& ui);

// The height a level button is laid out in (the menu steps 245 per row); the header's height.
inline constexpr float kLevelButtonHeight = 235.0f;
inline constexpr float kSeparatorHeight = 60.0f;

}  // namespace shardsight::scene
