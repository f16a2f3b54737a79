// Builds the notice that shows while the progress cannot be saved: a strip at the foot of the
// screen, above everything else, that takes no taps.
#pragma once

namespace shardsight::engine {
class SceneObject;
}

namespace shardsight::scene {

class UiBuilder;

void build_save_failure_notice(UiBuilder& ui, engine::SceneObject& canvas);

}  // namespace shardsight::scene
