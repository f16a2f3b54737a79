// The state dump of --dump-state: one JSON object that tests and tools read after a run.
#pragma once

#include <string>

namespace shardsight::scene {
class GameScene;
}

namespace shardsight::app {

// The JSON text of the dump (see the command line's documentation for its fields).
std::string state_dump_json(const scene::GameScene& game);
// Throws when the file cannot be written.
void write_state_dump(const std::string& path, const scene::GameScene& game);

}  // namespace shardsight::app
