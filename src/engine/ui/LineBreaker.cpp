// Breaks text into lines.
#include "engine/ui/LineBreaker.hpp"

namespace shardsight::engine {
namespace {

// Splits text at line breaks and hands each paragraph to one of two breakers, which append to a
// shared vector so that the lines stay in order. wrap_paragraph() fills lines greedily, measuring
// the whole line with the next word added rather than summing word widths. balance_paragraph()
// runs it again at narrower widths and keeps the narrowest result that needs no extra line. An
// empty paragraph still gives one empty line, so blank lines survive.
void wrap_paragraph(std::string_view paragraph, float max_width,
                    const LineBreaker::Measure& measure, std::vector<std::string>& lines) {
  if (max_width <= 0.0f || measure(paragraph) <= max_width) {
    lines.emplace_back(paragraph);
    return;
  }
  std::string line;
  // An empty `line` does not mean a fresh one: in " a" the first word is empty, and this flag is
  // what keeps the leading space.
  bool line_started = false;
  std::size_t start = 0;
  // Reaching the size itself yields one last empty word after a trailing space, so "a " keeps its
  // space.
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
      // An empty word comes from doubled or trailing spaces and never starts a new line, so such
      // spaces may run past the limit.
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

// The paragraph wrapped to the narrowest width that takes no more lines than `max_width` does.
void balance_paragraph(std::string_view paragraph, float max_width,
                       const LineBreaker::Measure& measure, std::vector<std::string>& lines) {
  std::vector<std::string> widest;
  wrap_paragraph(paragraph, max_width, measure, widest);
  if (widest.size() < 2) {
    lines.insert(lines.end(), widest.begin(), widest.end());
    return;
  }
  // Fewer lines never come of a narrower width: search down to the width that still holds.
  float low = 0.0f, high = max_width;
  std::vector<std::string> best = widest;
  // From a width of 400 the gap falls below 1 after nine halvings; the cap of 12 matters only for
  // widths above 4096. `middle` stays above 0, so a trial never meets the rule that a width of 0
  // turns wrapping off.
  for (int i = 0; i < 12 && high - low > 1.0f; ++i) {
    const float middle = (low + high) * 0.5f;
    std::vector<std::string> tried;
    wrap_paragraph(paragraph, middle, measure, tried);
    if (tried.size() <= widest.size()) {
      high = middle;
      best = std::move(tried);
    } else {
      low = middle;
    }
  }
  lines.insert(lines.end(), best.begin(), best.end());
}

using ParagraphBreak = void (*)(std::string_view, float, const LineBreaker::Measure&,
                                std::vector<std::string>&);

std::vector<std::string> break_paragraphs(std::string_view text, float max_width,
                                          const LineBreaker::Measure& measure,
                                          ParagraphBreak each) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    // Text ending in "\n" gives a last empty line: "a\n" becomes "a" and "".
    std::size_t end = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    each(paragraph, max_width, measure, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<std::string> LineBreaker::break_lines(std::string_view text, float max_width,
                                                  const Measure& measure) {
  return break_paragraphs(text, max_width, measure, wrap_paragraph);
}

std::vector<std::string> LineBreaker::break_balanced(std::string_view text, float max_width,
                                                     const Measure& measure) {
  return break_paragraphs(text, max_width, measure, balance_paragraph);
}

}  // namespace shardsight::engine
