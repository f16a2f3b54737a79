// Loading shared sound clips.
#include "engine/platform/AudioClip.hpp"

#include "engine/Log.hpp"
#include "engine/platform/AudioBackEnd.hpp"

namespace shardsight::engine {

// Asks the installed back end for the clip and turns its AudioError into a log line and nullptr;
// other exceptions pass through.
std::shared_ptr<AudioClip> AudioClip::load(const std::string& path) {
  try {
    return audio().load_clip(path);
  } catch (const AudioError& e) {
    log_error("", e.what());
    return nullptr;
  }
}

}  // namespace shardsight::engine
