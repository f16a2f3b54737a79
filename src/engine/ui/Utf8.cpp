// Reading UTF-8 text one code point at a time.
#include "engine/ui/Utf8.hpp"

namespace shardsight::engine {

// Decodes one code point per call, taking the sequence length from the lead byte; `i` must be
// inside the text on entry.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i++);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts on it.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    // C3 A9 gives 3 << 6 | 0x29, or U+00E9.
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace shardsight::engine
