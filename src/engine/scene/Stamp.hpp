// Numbers that never repeat within a run: a cache keeps the stamp of what it was made from, and
// is still good while the source shows the same stamp.
#pragma once

#include <cstdint>

namespace shardsight::engine {

// The main thread's next stamp; never 0, so 0 can mean "nothing made yet".
inline std::uint64_t next_stamp() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace shardsight::engine
