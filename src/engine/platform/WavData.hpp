// The samples of a WAV file, read without SDL: for the browser's audio back end, and its length
// for the silent one on every platform.
//
// Platform: any (plain C++). Limits: PCM of 8, 16, 24 or
// 32 bits and IEEE float of 32 or 64 bits, also inside WAVE_FORMAT_EXTENSIBLE; compressed WAVs
// (ADPCM, mu-law) are refused. A data chunk longer than the file, as streaming writers leave
// it, is cut to what is there. Depends on nothing.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace shardsight::engine {

struct WavData {
  int channels = 0;
  int sample_rate = 0;
  std::vector<float> samples;  // interleaved by channel, from -1 to 1

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const {
    return sample_rate > 0 ? static_cast<double>(frames()) / sample_rate : 0.0;
  }

  // Throws std::runtime_error saying what is wrong with the bytes.
  static WavData decode(std::string_view bytes);
  // Seconds of sound from the header alone (any encoding); throws like decode().
  static double measure(std::string_view bytes);
};

}  // namespace shardsight::engine
