// Reading UTF-8 text one code point at a time, as the fonts need to ask for glyphs.
#pragma once

#include <cstddef>
#include <string_view>

namespace shardsight::engine {

// The code point starting at `i`, moving `i` past it; broken sequences give U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i);

}  // namespace shardsight::engine
