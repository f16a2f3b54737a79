// Writes small test sounds as 16-bit PCM WAV files, header and all.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace shardsight::test {

// Turns a Tone, the description of a sine wave, into a WAV file. write_wav computes the samples
// first, because the header states their size before they appear, and then writes header and
// samples low byte first. The channels of a frame carry the same value.
struct Tone {
  int sample_rate = 44100;
  int channels = 1;
  double seconds = 0.1;
  double frequency = 440.0;
  double amplitude = 0.5;  // of full scale
};

inline void write_wav(const std::string& path, const Tone& tone) {
  const auto frames = static_cast<std::uint32_t>(std::lround(tone.seconds * tone.sample_rate));
  std::vector<std::int16_t> samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    double phase = 2.0 * M_PI * tone.frequency * i / tone.sample_rate;
    // An amplitude of 1 peaks at 32767; a larger one would not fit 16 bits.
    auto value = static_cast<std::int16_t>(std::lround(tone.amplitude * 32767.0 * std::sin(phase)));
    for (int c = 0; c < tone.channels; ++c) samples.push_back(value);
  }
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto block_align = static_cast<std::uint16_t>(tone.channels * 2);

  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  // The 36 bytes after this field are 4 for WAVE, 24 for the format chunk with its heading and 8
  // for the data heading.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);  // size of the format chunk
  u16(1);   // PCM
  u16(static_cast<std::uint16_t>(tone.channels));
  u32(static_cast<std::uint32_t>(tone.sample_rate));
  u32(static_cast<std::uint32_t>(tone.sample_rate) * block_align);
  u16(block_align);
  u16(16);  // bits per sample
  out.write("data", 4);
  u32(data_bytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
}

}  // namespace shardsight::test
