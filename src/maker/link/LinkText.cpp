// Taking the payload out of the text around it.
#include "maker/link/LinkText.hpp"

#include "maker/LevelLink.hpp"

#include <algorithm>

namespace shardsight::maker {
namespace {

// Finds a link's payload in the text around it, and turns bytes into the payload's alphabet and
// back. Escapes are undone first, so that markers and separators are found even when they were
// escaped; then the text is cut at both ends, and last cleared of line breaks inside it.
// Characters foreign to the alphabet pass through here and are refused when decoding.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view kMarkers[] = {"#level=", "shardsight:level="};
constexpr std::string_view kSpace = " \t\r\n\f\v";
// What follows a link in a sentence, in brackets or quotes, or as a folder's slash.
constexpr std::string_view kAfterLink = ".,;:!?)]}>\"'/";

bool is_space(char c) {
  return kSpace.find(c) != std::string_view::npos;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pass: "%2523" becomes "%23", not "#".
std::string percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a "%" or "%2" at its very end is copied as it
    // stands.
    const int high = i + 2 < text.size() && text[i] == '%' ? hex_value(text[i + 1]) : -1;
    const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string link_payload(std::string_view text) {
  const std::string decoded = percent_decoded(text);
  std::string_view rest = decoded;
  std::size_t start = 0;
  for (const std::string_view marker : kMarkers) {
    const std::size_t found = rest.rfind(marker);
    // Whichever marker ends last wins: in "#level=A#level=B" the payload starts at 15, the "B".
    if (found != std::string_view::npos) start = std::max(start, found + marker.size());
  }
  rest.remove_prefix(start);
  rest = rest.substr(0, rest.find_first_of("&?"));
  while (!rest.empty() &&
         (is_space(rest.back()) || kAfterLink.find(rest.back()) != std::string_view::npos))
    rest.remove_suffix(1);
  std::string payload;
  // Stays set through spaces and further marks, so a twice quoted line, "> > abc", gives "abc"; a
  // ">" in the middle of a line is kept.
  bool line_start = false;
  for (const char c : rest) {
    if (c == '\n' || c == '\r') line_start = true;
    if (is_space(c) || (line_start && c == '>')) continue;
    line_start = false;
    payload += c;
  }
  return payload;
}

std::string base64url(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0u);
    // n bytes give n + 1 characters, the absent bytes counting as zero bits: 1 byte gives 2, 3
    // give 4.
    for (std::size_t k = 0; k <= n; ++k) out += kAlphabet[(group >> (18 - 6 * k)) & 63u];
  }
  return out;
}

std::vector<std::uint8_t> from_base64url(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos)
      throw MakerError("the link is not a level link (it holds a character no level link has)");
    group = (group << 6 | static_cast<std::uint32_t>(value)) & 0xFFFFFFu;
    bits += 6;
    if (bits >= 8) {
      // The 0, 2, 4 or 6 bits left wait in the group for the next character.
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  // One character over a multiple of four carries 6 bits, too few for a byte; two or three over
  // end in 4 or 2 spare bits, which are dropped.
  if (text.size() % 4 == 1) throw MakerError("the link is not a level link (its length is wrong)");
  return out;
}

}  // namespace shardsight::maker
