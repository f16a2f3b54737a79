// The content folder the build assembles beside the game: sprites, sounds and fonts made from
// their sources, and the committed files copied unchanged.
#include "ContentPaths.hpp"
#include "engine/ui/Font.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace shardsight::content_test {
namespace {

// Sprites the screens use, besides the themes' own.
const char* const interface_sprites[] = {
    "lock",        "play",     "star",         "star_empty",  "star_locked", "hand",   "sound_on",
    "sound_off",   "settings", "back",         "next",        "menu",        "close",  "help",
    "no_internet", "ad",       "crown",        "sparkle",     "glow",        "circle", "promo",
    "white",       "panel",    "button_frame", "button_fill", "pill",        "divider"};

// Walks the source folder instead of a list, so a new SVG is checked without a change here.
TEST(AssembledContent, EverySvgSpriteBecomesAPngOfTwiceItsSize) {
  for (const auto& entry : std::filesystem::directory_iterator(source_content() / "sprites")) {
    if (entry.path().extension() != ".svg") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const auto png = built_content() / "sprites" / (name + ".png");
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; the alpha lookup at offset
    // 3 of each pixel depends on it.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(png.c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_TRUE(pixels) << png;
    EXPECT_GE(std::min(w, h), 16);
    int opaque = 0;
    // A pixel counts when its alpha is above 128, and more than a fiftieth of them must: a 64 by
    // 64 sprite has 4096 pixels and needs at least 82.
    for (int i = 0; i < w * h; ++i) opaque += pixels.get()[i * 4 + 3] > 128 ? 1 : 0;
    EXPECT_GT(opaque, w * h / 50) << "an empty sprite";
  }
}

TEST(AssembledContent, TheInterfaceSpritesExist) {
  for (const char* name : interface_sprites) {
    // Source and result are checked apart, so a failure tells a missing drawing from one that was
    // not built.
    EXPECT_TRUE(
        std::filesystem::exists(source_content() / "sprites" / (std::string(name) + ".svg")))
        << name;
    EXPECT_TRUE(std::filesystem::exists(built_content() / "sprites" / (std::string(name) + ".png")))
        << name;
  }
}

// Samples of one moment lie side by side, one per channel, and together make a frame: 88200 stereo
// samples are 44100 frames. With no channels known, frames gives 0 instead of dividing by zero.
// The lookup does not check its range, so callers keep to frames(): in stereo, frame 3 of channel
// 1 is samples[7].
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / channels : 0; }
  int at(size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// The synthesised sound before it is encoded for shipping.
std::filesystem::path synthesised(const std::string& name) {
  return std::filesystem::path(SHARDSIGHT_SYNTHESISED_SOUNDS) / (name + ".wav");
}

Wav read_wav(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = read_bytes(path);
  // WAV numbers are little-endian, so they are put together byte by byte. The checked access makes
  // a file that ends too early throw instead of reading past its end.
  auto u32 = [&](size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 |
                                      bytes.at(at + 2) << 16 | bytes.at(at + 3) << 24);
  };
  auto u16 = [&](size_t at) { return static_cast<int>(bytes.at(at) | bytes.at(at + 1) << 8); };
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) ||
      std::memcmp(&bytes[8], "WAVE", 4))
    throw std::runtime_error(path.string() + ": not a WAV file");
  Wav wav;
  // Chunks follow the 12-byte RIFF header, each with a four-byte name and a four-byte size. Those
  // of other names are stepped over, so extra chunks do no harm.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = u32(at + 4);
    if (!std::memcmp(&bytes[at], "fmt ", 4)) {
      // Offsets count from the chunk's start, with its content at 8: the format tag, then channels
      // at 10, rate at 12 and bits at 22.
      if (u16(at + 8) != 1) throw std::runtime_error(path.string() + ": not PCM");
      wav.channels = u16(at + 10);
      wav.rate = static_cast<int>(u32(at + 12));
      wav.bits = u16(at + 22);
    } else if (!std::memcmp(&bytes[at], "data", 4)) {
      // Reads pairs of bytes as 16-bit samples; the bit depth itself is checked by the test, not
      // here.
      for (size_t i = 0; i + 1 < size; i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)));
    }
    // A chunk of odd size is followed by a padding byte that its size leaves out: size 5 moves on
    // by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return wav;
}

TEST(AssembledContent, SoundsAreSixteenBitAt44100Hz) {
  struct Case {
    const char* name;
    double min_seconds, max_seconds;
  };
  const Case cases[] = {{"music", 29, 31}, {"solve", 0.3, 2}, {"win", 1, 4},
                        {"star1", 0.3, 2}, {"star2", 0.3, 2}, {"star3", 0.3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Wav wav = read_wav(synthesised(c.name));
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    const double seconds = static_cast<double>(wav.frames()) / wav.rate;
    EXPECT_GE(seconds, c.min_seconds);
    EXPECT_LE(seconds, c.max_seconds);
    int peak = 0;
    // Widened to int first, so that -32768 has a magnitude of 32768. A sample at either end of the
    // range thus fails the clipping check below.
    for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << "too quiet";
    EXPECT_LT(peak, 32767) << "clipped";
  }
}

// The shipped Ogg Vorbis file as the browser's decoder reads it.
Wav read_ogg(const std::string& name) {
  const std::string path = (built_content() / "sounds" / (name + ".ogg")).string();
  Wav wav;
  short* samples = nullptr;
  // Returns the number of frames, or a negative number on failure, and allocates the sample
  // buffer, which the caller has to free.
  const int frames = stb_vorbis_decode_filename(path.c_str(), &wav.channels, &wav.rate, &samples);
  if (frames < 0) throw std::runtime_error(path + ": not an Ogg Vorbis file");
  wav.bits = 16;
  // The count is per channel, so the buffer holds frames times channels values. They are copied
  // out before the buffer is freed.
  wav.samples.assign(samples, samples + static_cast<std::size_t>(frames) * wav.channels);
  std::free(samples);
  return wav;
}

TEST(AssembledContent, SoundsShipAsOggVorbisThatSoundsLikeTheirSynthesis) {
  for (const char* name : {"music", "solve", "win", "star1", "star2", "star3"}) {
    SCOPED_TRACE(name);
    const Wav wav = read_wav(synthesised(name));
    const Wav ogg = read_ogg(name);
    EXPECT_EQ(ogg.channels, wav.channels);
    EXPECT_EQ(ogg.rate, wav.rate);
    // Has to hold before the loop below, which compares the two sounds sample by sample at the
    // same index.
    ASSERT_EQ(ogg.frames(), wav.frames()) << "a loop or an effect of another length";
    double signal = 0.0, noise = 0.0;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
      signal += std::pow(wav.samples[i], 2.0);
      noise += std::pow(wav.samples[i] - ogg.samples[i], 2.0);
    }
    // 20 dB means the signal has 100 times the energy of the difference. The floor of 1 avoids a
    // division by zero when both are identical.
    EXPECT_GT(10.0 * std::log10(signal / std::max(noise, 1.0)), 20.0) << "dB signal to noise";
    EXPECT_LT(read_bytes(built_content() / "sounds" / (std::string(name) + ".ogg")).size(),
              read_bytes(synthesised(name)).size() / 5);
  }
}

TEST(AssembledContent, MusicLoopsWithoutAClick) {
  // The shipped file is checked as well as its source, because lossy encoding can change the
  // samples at the ends.
  for (const Wav& music : {read_wav(synthesised("music")), read_ogg("music")}) {
    ASSERT_GT(music.frames(), 1000u);
    for (int ch = 0; ch < music.channels; ++ch) {
      // The step across the loop point is no bigger than the steps inside the music.
      int largest = 0;
      for (size_t i = 1; i < music.frames(); ++i)
        largest = std::max(largest, std::abs(music.at(i, ch) - music.at(i - 1, ch)));
      // When the music repeats, the last frame is followed by the first, so this is the step heard
      // at the loop. The limit comes from the same channel's own steps, with no fixed threshold.
      const int seam = std::abs(music.at(0, ch) - music.at(music.frames() - 1, ch));
      EXPECT_LE(seam, largest) << "channel " << ch;
    }
  }
}

TEST(AssembledContent, EffectsStartAndEndInSilence) {
  for (const char* name : {"solve", "win", "star1", "star2", "star3"}) {
    const Wav wav = read_wav(synthesised(name));
    ASSERT_GT(wav.frames(), 0u) << name;
    // 64 is about 0.2 percent of the 16-bit range, so a sound can begin and stop without a jump
    // that is heard as a click.
    EXPECT_LE(std::abs(wav.at(0, 0)), 64) << name;
    EXPECT_LE(std::abs(wav.at(wav.frames() - 1, 0)), 64) << name;
  }
}

TEST(AssembledContent, StarNotesRise) {
  // Count zero crossings of the first tenth of a second: a higher note crosses more often.
  int previous = 0;
  for (const char* name : {"star1", "star2", "star3"}) {
    const Wav wav = read_wav(synthesised(name));
    int crossings = 0;
    // At 44100 Hz this covers 4410 frames. A pure tone crosses twice in each period, so 440 Hz
    // would give about 88 crossings and 880 Hz about 176. Zero counts as positive, so touching it
    // from above is no crossing.
    for (size_t i = 1; i < static_cast<size_t>(wav.rate / 10); ++i)
      crossings += (wav.at(i - 1, 0) < 0) != (wav.at(i, 0) < 0) ? 1 : 0;
    EXPECT_GT(crossings, previous) << name;
    previous = crossings;
  }
}

// Every character the string table writes, and the alphabets and symbols the game writes itself.
std::string written_characters() {
  // The file is taken whole, markup included, so letters of a newly added translation join the
  // check by themselves.
  const std::vector<unsigned char> table =
      read_bytes(source_content() / "localized_texts" / "LStrings.xml");
  std::string text(table.begin(), table.end());
  for (char c = ' '; c <= '~'; ++c) text += c;
  text += "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝßàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ";
  text += "ČčĎďĚěĹĺĽľŇňŔŕŘřŠšŤťŮůŽžŒœ";
  text += "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  text += "\u2019\u2032\u2033\u2026\u201C\u201D\u201E\u00AB\u00BB\u2013\u2014\u2605";
  return text;
}

TEST(AssembledContent, FontsKeepEveryGlyphTheGameWritesAndLittleElse) {
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    SCOPED_TRACE(file);
    const auto shipped = built_content() / "fonts" / file;
    const std::string whole_path =
        std::string{file} == "DejaVuSans.ttf" ? SHARDSIGHT_UI_FONT : SHARDSIGHT_UI_FONT_BOLD;
    const auto subset = engine::Font::get(shipped.string(), 24);
    // The full font is the measure: a character that it lacks may be missing from the subset too,
    // but nothing else may. This way the test fails only for glyphs lost in the cutting.
    const auto whole = engine::Font::get(whole_path, 24);
    ASSERT_TRUE(subset && whole);
    EXPECT_EQ(subset->missing_glyphs(written_characters()),
              whole->missing_glyphs(written_characters()));
    EXPECT_LT(read_bytes(shipped).size(), read_bytes(whole_path).size() / 5);
  }
}

TEST(AssembledContent, CommittedFilesAreCopiedUnchanged) {
  for (const char* file : {"catalogue.json", "themes.json", "localized_texts/LStrings.xml"})
    EXPECT_TRUE(read_bytes(built_content() / file) == read_bytes(source_content() / file)) << file;
  // Levels are found through the catalogue's folders, so new ones are covered as they are listed.
  // Comparing inside EXPECT_TRUE keeps a failure from printing the files' bytes.
  for (const std::string& folder : catalogue_folders())
    for (const auto& level : level_files(folder))
      EXPECT_TRUE(read_bytes(built_content() / "PolyObjects" / "Free" / folder /
                             level.filename()) == read_bytes(level))
          << level;
}

}  // namespace
}  // namespace shardsight::content_test
