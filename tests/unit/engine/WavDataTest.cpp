// Reading WAV files without SDL, as the web build does: encodings, odd layouts and broken files.
#include "engine/platform/WavData.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using shardsight::engine::WavData;
using ::testing::HasSubstr;

namespace {

// Builds WAV files in memory, byte by byte, and checks what WavData makes of them. put_u16 and
// put_u32 append numbers low byte first, and wav() puts a header described by a Format around raw
// sample bytes. The tests hand the result to decode, for float samples, or to measure, for a
// length in seconds. Input that cannot be decoded must raise std::runtime_error with the reason in
// its text.
void put_u16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The defaults describe 16-bit mono PCM at 8000 Hz, so a test names just the fields it changes.
struct Format {
  unsigned tag = 1;
  unsigned channels = 1;
  std::uint32_t rate = 8000;
  unsigned bits = 16;
  bool extensible = false;
};

// A RIFF WAVE file: an unknown chunk of odd length first (padded, as the format wants), then the
// format and the data. `data_size` overrides the data chunk's declared size.
std::string wav(const Format& f, const std::string& data, std::int64_t data_size = -1) {
  std::string body = "WAVE";
  body += "LIST";
  put_u32(body, 3);
  body += "abc";
  // The pad byte is not counted in the declared size of 3; a reader that ignores it starts the
  // next chunk one byte early.
  body += '\0';
  body += "fmt ";
  // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size and the 22 bytes it
  // counts.
  put_u32(body, f.extensible ? 40 : 16);
  put_u16(body, f.extensible ? 0xFFFE : f.tag);
  put_u16(body, f.channels);
  put_u32(body, f.rate);
  // Bytes per frame. For 4-bit mono, 1 * 4 / 8 is 0 in whole numbers; the floor of 1 keeps the
  // byte rate at 8000 instead of 0.
  const unsigned block = std::max(1u, f.channels * f.bits / 8);
  put_u32(body, f.rate * block);
  put_u16(body, block);
  put_u16(body, f.bits);
  if (f.extensible) {
    put_u16(body, 22);
    put_u16(body, f.bits);
    put_u32(body, 0);
    put_u16(body, f.tag);  // the sub-format GUID begins with the format tag
    body += std::string(14, '\0');
  }
  body += "data";
  // Any negative data_size selects the real length. The parameter has 64 bits so that 0xFFFFFFFF
  // arrives as a large size and not as -1.
  put_u32(body, data_size < 0 ? static_cast<std::uint32_t>(data.size())
                              : static_cast<std::uint32_t>(data_size));
  body += data;
  std::string file = "RIFF";
  put_u32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

std::string floats(const std::vector<float>& values) {
  std::string out;
  for (float v : values) {
    // Goes through the bit pattern so that put_u32 fixes the byte order, whatever the host uses.
    std::uint32_t raw;
    std::memcpy(&raw, &v, sizeof raw);
    put_u32(out, raw);
  }
  return out;
}

TEST(WavData, EverySupportedEncodingGivesTheSameSamples) {
  struct Case {
    const char* what;
    Format format;
    std::string data;
  };
  // Zero, half scale and negative full scale in each width: 16384 / 32768 = 0.5 and -32768 / 32768
  // = -1. A float holds all three exactly, so the comparison needs no tolerance.
  std::string pcm16, pcm24, pcm32;
  for (int v : {0, 16384, -32768}) put_u16(pcm16, static_cast<unsigned>(v) & 0xFFFF);
  for (std::uint32_t v : {0u, 0x400000u, 0x800000u}) {
    pcm24 += static_cast<char>(v & 0xFF);
    pcm24 += static_cast<char>((v >> 8) & 0xFF);
    pcm24 += static_cast<char>((v >> 16) & 0xFF);
  }
  for (std::uint32_t v : {0u, 0x40000000u, 0x80000000u}) put_u32(pcm32, v);
  // 8-bit samples are unsigned around 0x80, so 0xC0 gives 64 / 128 = 0.5. That string needs its
  // explicit length because it ends in a zero byte.
  const Case cases[] = {
      {"8-bit PCM", {.bits = 8}, std::string{"\x80\xC0\x00", 3}},
      {"16-bit PCM", {.bits = 16}, pcm16},
      {"24-bit PCM", {.bits = 24}, pcm24},
      {"32-bit PCM", {.bits = 32}, pcm32},
      {"32-bit float", {.tag = 3, .bits = 32}, floats({0.0f, 0.5f, -1.0f})},
      {"16-bit PCM, extensible", {.bits = 16, .extensible = true}, pcm16},
  };
  for (const Case& c : cases) {
    const WavData decoded = WavData::decode(wav(c.format, c.data));
    EXPECT_EQ(decoded.channels, 1) << c.what;
    EXPECT_EQ(decoded.sample_rate, 8000) << c.what;
    EXPECT_THAT(decoded.samples, ::testing::ElementsAre(0.0f, 0.5f, -1.0f)) << c.what;
  }
}

TEST(WavData, ChannelsStayInterleavedAndTimeCountsFrames) {
  std::string data;
  for (int frame = 0; frame < 4000; ++frame) {
    put_u16(data, 0x4000);  // left: one half
    put_u16(data, 0xC000);  // right: minus one half
  }
  const WavData decoded = WavData::decode(wav({.channels = 2}, data));
  // 16000 bytes at 4 bytes a frame are 4000 frames, and 4000 / 8000 is half a second; counting
  // samples would double it.
  EXPECT_EQ(decoded.frames(), 4000u);
  EXPECT_DOUBLE_EQ(decoded.seconds(), 0.5);
  EXPECT_FLOAT_EQ(decoded.samples[0], 0.5f);
  EXPECT_FLOAT_EQ(decoded.samples[1], -0.5f);
  EXPECT_DOUBLE_EQ(WavData::measure(wav({.channels = 2}, data)), 0.5);
}

TEST(WavData, DataChunkLongerThanTheFileIsCutToWhatIsThere) {
  std::string data;
  for (int i = 0; i < 800; ++i) put_u16(data, 0);
  // 1600 bytes are present, so the length is 1600 / 16000 = 0.1 s, whatever the header declares.
  const std::string file = wav({}, data, 0xFFFFFFFF);
  EXPECT_EQ(WavData::decode(file).frames(), 800u);
  EXPECT_DOUBLE_EQ(WavData::measure(file), 0.1);
}

TEST(WavData, BytesThatCannotPlaySayWhy) {
  struct Case {
    std::string bytes;
    const char* reason;
  };
  std::string no_data = "RIFF";
  put_u32(no_data, 4);
  no_data += "WAVE";
  const Case cases[] = {
      {"", "not a RIFF WAVE file"},
      {std::string{"RIFF\x04\x00\x00\x00WAVEjunk", 16}, "no format chunk"},
      {no_data, "no format chunk"},
      {wav({.tag = 2, .bits = 4}, "xx"), "unsupported encoding"},
      {wav({.bits = 12}, "xx"), "unsupported encoding"},
  };
  for (const Case& c : cases) {
    try {
      WavData::decode(c.bytes);
      ADD_FAILURE() << "decoded: " << c.reason;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
  }
}

TEST(WavData, MeasuringNeedsOnlyTheHeaderSoCompressedFilesHaveALength) {
  // 4-bit ADPCM at 8000 bytes a second by its header.
  std::string file = wav({.tag = 2, .bits = 4}, std::string(4000, '\0'));
  // decode refuses this same format above, yet 4000 bytes / 8000 still gives a length.
  EXPECT_DOUBLE_EQ(WavData::measure(file), 0.5);
}

}  // namespace
