// Outside text made fit to stand in a one-line message: escaped and cut.
#include "engine/LineText.hpp"

#include "engine/ui/Utf8.hpp"

#include <cstdio>

namespace shardsight::engine {
namespace {

// Copies text one code point at a time, replacing control characters and broken bytes with
// escapes. Both public functions share escaped(), which adds the closing quote itself, while
// quoted_for_line puts the opening one in front.
void append_byte(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
  }
}

std::string escaped(std::string_view text, std::size_t limit, bool quoting) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // The limit counts input bytes and is tested only between characters, so one that straddles it
    // is kept whole: with limit 4, "abcé" passes uncut at 5 bytes.
    if (i >= limit) {
      return out + "\xe2\x80\xa6" + (quoting ? "\"" : "") + " (" + std::to_string(text.size()) +
             " bytes)";
    }
    const std::size_t start = i;
    const char32_t code_point = next_code_point(text, i);
    const std::string_view bytes = text.substr(start, i - start);
    // A genuine U+FFFD in the text is the bytes EF BF BD; the same code point from other bytes
    // marks a decoding failure.
    const bool broken = code_point == 0xFFFD && bytes != "\xef\xbf\xbd";
    if (broken || code_point < 0x20 || (code_point >= 0x7f && code_point <= 0x9f)) {
      for (char byte : bytes) append_byte(out, static_cast<unsigned char>(byte));
    } else if (quoting && (code_point == '"' || code_point == '\\')) {
      out += '\\';
      out += static_cast<char>(code_point);
    } else {
      out += bytes;
    }
  }
  return quoting ? out + "\"" : out;
}

}  // namespace

std::string printable_for_line(std::string_view text, std::size_t limit) {
  return escaped(text, limit, false);
}

std::string quoted_for_line(std::string_view text, std::size_t limit) {
  return "\"" + escaped(text, limit, true);
}

}  // namespace shardsight::engine
