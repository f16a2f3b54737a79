// Breaks text into lines.
#include "engine/ui/LineBreaker.hpp"

namespace shardsight::engine {
namespace {

// Splits text at newlines, then fills each line with words for as long as its measured width fits.
// Every paragraph yields at least one line, so empty text gives one empty line and a trailing
// newline adds another.
void wrap_paragraph(std::string_view paragraph, float max_width,
                    const LineBreaker::Measure& measure, std::vector<std::string>& lines) {
  if (max_width <= 0.0f || measure(paragraph) <= max_width) {
    lines.emplace_back(paragraph);
    return;
  }
  std::string line;
  bool line_started = false;
  std::size_t start = 0;
  // Reaching the size itself lets the loop see the empty word after a trailing space, which keeps
  // that space.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(start, end - start);
    if (!line_started) {
      line = word;
      line_started = true;
    } else {
      std::string longer = line + ' ';
      longer += word;
      // Empty words come from repeated spaces and never start a new line. With one unit per
      // character and a limit of 5, "ab cd ef" becomes "ab cd" and "ef".
      if (!word.empty() && measure(longer) > max_width) {
        lines.push_back(std::move(line));
        line = word;
      } else {
        line = std::move(longer);
      }
    }
    start = end + 1;
  }
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> LineBreaker::break_lines(std::string_view text, float max_width,
                                                  const Measure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    wrap_paragraph(paragraph, max_width, measure, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace shardsight::engine
