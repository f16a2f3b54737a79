// The `ui` list of the state dump: what is visible on screen, one entry per text, image and
// button, in drawing order, in window pixels with the origin at the top left.
#pragma once

#include <nlohmann/json.hpp>

namespace shardsight::engine {
class RectTransform;
class SceneObject;
}  // namespace shardsight::engine

namespace shardsight::app {

// Entries: kind ("text", "image" or "button"), the scene object's name, its rectangle
// [x, y, w, h]; texts add the string shown and the rendered text's extent [w, h]. Content of a
// scrolled list adds "clip", the list's visible window, outside which its entries are hidden.
// The level's `picture`, when one is on the game screen, comes first, as drawn before the UI.
// The focus ring is left out: the state dump's `focus` names what it rings.
nlohmann::ordered_json ui_dump_json(const engine::SceneObject& canvas,
                                    const engine::SceneObject* picture);

// A widget's rectangle as its `ui` entry gives it: [x, y, w, h] in window pixels, origin top left.
nlohmann::ordered_json screen_rect_json(const engine::RectTransform& rect);

}  // namespace shardsight::app
