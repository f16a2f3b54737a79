// The audio back end of this run.
#include "engine/platform/AudioBackEnd.hpp"

#include "engine/platform/SilentAudio.hpp"

namespace shardsight::engine {
namespace {
std::unique_ptr<AudioBackEnd>& installed() {
  static std::unique_ptr<AudioBackEnd> current = std::make_unique<SilentAudio>();
  return current;
}
}  // namespace

AudioBackEnd& audio() {
  return *installed();
}

void install_audio(std::unique_ptr<AudioBackEnd> back_end) {
  installed() = back_end ? std::move(back_end) : std::make_unique<SilentAudio>();
}

}  // namespace shardsight::engine
