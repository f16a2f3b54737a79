// Figures over a run of samples, and the one-line JSON reports the harness prints.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace shardsight::bench {

inline double median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

inline double largest(const std::vector<double>& samples) {
  return samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
}

// One JSON object on one line: {"mode": "…", "name": value, …}.
class JsonLine {
 public:
  explicit JsonLine(std::string mode) { text_ = "{\"mode\": \"" + mode + "\""; }
  JsonLine& add(const std::string& name, double value) {
    char number[64];
    std::snprintf(number, sizeof number, "%.9g", value);
    text_ += ", \"" + name + "\": " + number;
    return *this;
  }
  void print() const { std::printf("%s}\n", text_.c_str()); }

 private:
  std::string text_;
};

}  // namespace shardsight::bench
