// Breaks text into lines: at every "\n", and between words where a line would get too wide.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::engine {

class LineBreaker {
 public:
  using Measure = std::function<float(std::string_view)>;

  // Lines of `text` no wider than `max_width` as `measure` counts it, where the words allow: a
  // word wider than the limit keeps a line of its own. A `max_width` of 0 or less only breaks at
  // "\n". The space where a line breaks is dropped; other spacing is kept.
  static std::vector<std::string> break_lines(std::string_view text, float max_width,
                                              const Measure& measure);
  // As many lines as break_lines gives, each paragraph's as even in length as they can be, so
  // that no word is left alone on a heading's last line.
  static std::vector<std::string> break_balanced(std::string_view text, float max_width,
                                                 const Measure& measure);
};

}  // namespace shardsight::engine
