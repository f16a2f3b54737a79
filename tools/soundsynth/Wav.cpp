// WAV encoding: a RIFF header, then little-endian 16-bit samples.
#include "soundsynth/Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace shardsight::tools {
namespace {

// The whole file is assembled in memory, header first, and then written in one go. Integers go out
// lowest byte first, whatever the byte order of the machine. The data size is computed from the
// frame count before any sample is encoded, so the sample loop must emit exactly that many bytes.
void put(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void put_tag(std::vector<unsigned char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void write_wav(const Track& track, bool stereo, const std::string& path) {
  const std::uint32_t channels = stereo ? 2 : 1;
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(track.frames() * channels * 2);
  std::vector<unsigned char> out;
  put_tag(out, "RIFF");
  // Counts everything after this field: 4 bytes of WAVE, 24 of format chunk, 8 of data chunk
  // header, then the samples.
  put(out, 36 + data_bytes, 4);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, channels, 2);
  put(out, sample_rate, 4);
  put(out, sample_rate * channels * 2, 4);
  put(out, channels * 2, 2);
  put(out, 16, 2);
  put_tag(out, "data");
  put(out, data_bytes, 4);
  auto sample = [&](float v) {
    // Clamping comes first because a value beyond full scale would not fit 16 bits; 1.0 becomes
    // 32767 and -1.0 becomes -32767.
    const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(s)) & 0xFFFFu, 2);
  };
  for (size_t i = 0; i < track.frames(); ++i) {
    if (stereo) {
      sample(track.left()[i]);
      sample(track.right()[i]);
    } else {
      sample((track.left()[i] + track.right()[i]) * 0.5f);
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A failed open leaves the stream in a failed state as well, so this check also catches a path
  // that can't be opened.
  if (!file) throw std::runtime_error(path + ": cannot write");
}

}  // namespace shardsight::tools
