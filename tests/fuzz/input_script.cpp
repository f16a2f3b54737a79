// Fuzz target: any bytes as an input script, parsed and played into the input state.
#include "engine/platform/Input.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/ScriptPlayer.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace shardsight::engine;
  InputScript script;
  try {
    script =
        InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  } catch (const InputScriptError&) {
    return 0;
  }
  // What the parser promises of every event it gives.
  std::uint64_t previous = 1;
  for (const InputScript::Event& event : script.events()) {
    if (event.frame < previous || !std::isfinite(event.x) || !std::isfinite(event.y)) std::abort();
    if (event.action == InputScript::Action::Drop && event.path.empty()) std::abort();
    previous = event.frame;
  }
  Input input;
  input.set_window_size(540, 960);
  ScriptPlayer player(script);
  const std::uint64_t last = script.events().empty() ? 1 : script.events().back().frame;
  // Frames far apart are skipped over: only the frames with events matter.
  for (const InputScript::Event& event : script.events()) {
    input.begin_frame();
    player.feed(event.frame, input);
  }
  input.begin_frame();
  player.feed(last + 1, input);
  return 0;
}
