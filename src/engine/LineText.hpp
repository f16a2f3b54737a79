// Outside text made fit to stand in a one-line message: escaped and cut.
//
// Messages quote file names, stored values and what libraries say about a file, all of which
// come from outside: a data URI of ten kilobytes, the raw bytes of a binary file, a line break
// in a name. Control bytes and bytes that are not UTF-8 become \n, \t, \r or \xNN; text beyond
// `limit` bytes is cut at a character's start and said to be longer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shardsight::engine {

inline constexpr std::size_t kLineQuoteLimit = 120;

// The text escaped and cut: "abc…" followed by " (10240 bytes)" when it was cut.
std::string printable_for_line(std::string_view text, std::size_t limit = kLineQuoteLimit);
// The same in double quotes, with " and \ escaped inside.
std::string quoted_for_line(std::string_view text, std::size_t limit = kLineQuoteLimit);

}  // namespace shardsight::engine
