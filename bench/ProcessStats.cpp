// This process's memory as the kernel counts it (/proc/self/status).
#include "bench/ProcessStats.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

namespace shardsight::bench {
namespace {

// A "Name:   1234 kB" line of /proc/self/status.
std::size_t status_kilobytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, name.size() + 1, name + ":") == 0) {
      return std::stoull(line.substr(name.size() + 1));
    }
  }
  throw std::runtime_error("/proc/self/status has no " + name);
}

}  // namespace

std::size_t resident_bytes() {
  return status_kilobytes("VmRSS") * 1024;
}

std::size_t peak_resident_bytes() {
  return status_kilobytes("VmHWM") * 1024;
}

}  // namespace shardsight::bench
