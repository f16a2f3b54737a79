// 16-bit PCM WAV files.
#pragma once

#include "soundsynth/Track.hpp"

#include <string>

namespace shardsight::tools {

// Stereo, or mono (the mean of both channels) when `stereo` is false; throws on failure.
void write_wav(const Track& track, bool stereo, const std::string& path);

}  // namespace shardsight::tools
