// An Ogg Vorbis file's channels, rate and length, from its pages alone: the same as a decoder
// finds in every sound the game ships, and a clear refusal of what is no Ogg Vorbis stream.
#include "engine/platform/VorbisHeader.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

using namespace shardsight::engine;

namespace {

std::string read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kSounds =
    std::filesystem::path{SHARDSIGHT_CONTENT_BUILD_DIR} / "sounds";

}  // namespace

TEST(VorbisHeader, SaysWhatTheDecoderFindsInEveryShippedSound) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".ogg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const std::string bytes = read(entry.path());
    int error = 0;
    stb_vorbis* decoder =
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &error, nullptr);
    ASSERT_NE(decoder, nullptr);
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    const unsigned samples = stb_vorbis_stream_length_in_samples(decoder);
    stb_vorbis_close(decoder);

    const VorbisHeader header = read_vorbis_header(bytes);
    EXPECT_EQ(header.channels, info.channels);
    EXPECT_EQ(header.rate, static_cast<int>(info.sample_rate));
    EXPECT_DOUBLE_EQ(header.seconds, static_cast<double>(samples) / info.sample_rate);
  }
  EXPECT_GE(files, 6) << "the music and the five effects";
}

TEST(VorbisHeader, RefusesWhatIsNoOggVorbisStream) {
  const std::string music = read(kSounds / "music.ogg");
  const std::size_t packet = 27 + static_cast<unsigned char>(music[26]);
  std::string opus = music;
  opus.replace(packet + 1, 6, "OpusHe");
  std::string silent = music;
  silent[packet + 11] = 0;
  // The first page alone, saying that no packet ends on it.
  std::string endless = music.substr(0, 27 + 1 + static_cast<unsigned char>(music[27]));
  endless.replace(6, 8, std::string(8, '\xFF'));
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"nothing", "", "not an Ogg stream"},
      {"a WAV file", "RIFF....WAVEfmt ", "not an Ogg stream"},
      {"the first page cut short", music.substr(0, 40), "not an Ogg stream"},
      {"another codec", opus, "not of Vorbis sound"},
      {"no channels", silent, "no channels"},
      {"no page with a last sample", endless, "no last page"},
  };
  for (const Case& c : cases) {
    try {
      read_vorbis_header(c.bytes);
      ADD_FAILURE() << c.what << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string{e.what()}.find(c.says), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  // Its headers without their sound: a stream of no length.
  EXPECT_EQ(read_vorbis_header(music.substr(0, 200)).seconds, 0.0);
}
