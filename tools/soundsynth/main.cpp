// soundsynth: writes the game's music and sound effects as WAV files.
#include "soundsynth/Sounds.hpp"
#include "soundsynth/Wav.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

// Arguments are checked before anything is rendered, then each sound is composed and written in
// turn. Usage mistakes return 2, while exceptions from the file system or the writer end the run
// with 1, leaving the files already written in place.
int main(int argc, char** argv) {
  using namespace shardsight::tools;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::puts(
          "usage: soundsynth --out DIR\n"
          "  writes music.wav (30 s loop, stereo), solve.wav, win.wav, star1.wav, star2.wav and\n"
          "  star3.wav (mono): 16-bit PCM at 44.1 kHz");
      return 0;
    }
    // A trailing --out without a value falls through to the error branch; if the option is
    // repeated, the last one wins.
    if (arg == "--out" && i + 1 < argc)
      out = argv[++i];
    else {
      std::fprintf(stderr, "soundsynth: unexpected \"%s\" (try --help)\n", arg.c_str());
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "soundsynth: no --out DIR given\n");
    return 2;
  }
  try {
    const std::filesystem::path dir(out);
    // Creates missing parent directories too, and accepts a directory that already exists.
    std::filesystem::create_directories(dir);
    write_wav(music(), true, (dir / "music.wav").string());
    write_wav(solve(), false, (dir / "solve.wav").string());
    write_wav(win(), false, (dir / "win.wav").string());
    for (int i = 0; i < 3; ++i)
      write_wav(star(i), false, (dir / ("star" + std::to_string(i + 1) + ".wav")).string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundsynth: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
