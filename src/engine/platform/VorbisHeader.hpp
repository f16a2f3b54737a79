// What an Ogg Vorbis file says of itself: its channels and sample rate (the identification header
// on its first page) and its length (the sample position of its last page), read without decoding
// any sound. A decoder's open builds its whole set-up first (stb_vorbis's takes milliseconds a
// file), which a page that lets the browser decode its sounds would pay at start for nothing.
#pragma once

#include <string_view>

namespace shardsight::engine {

struct VorbisHeader {
  int channels = 0;
  int rate = 0;  // samples a second
  double seconds = 0.0;
};

// Throws std::runtime_error saying what is wrong when the bytes are no Ogg Vorbis stream.
VorbisHeader read_vorbis_header(std::string_view bytes);

}  // namespace shardsight::engine
