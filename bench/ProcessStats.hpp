// This process's memory as the kernel counts it (/proc/self/status).
#pragma once

#include <cstddef>

namespace shardsight::bench {

// Resident set size now, in bytes (VmRSS).
std::size_t resident_bytes();
// The largest resident set size so far, in bytes (VmHWM).
std::size_t peak_resident_bytes();

}  // namespace shardsight::bench
