// The text forms in which settings of each value type live in the preference store.
#include "game/progress/SettingText.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace shardsight::game {
namespace {

// Converts setting values to stored text and back through overloads picked by the value's type.
// Numbers and dates are trimmed and parsed into a local, and the caller's value is assigned only
// after the whole form has matched, so a failed read keeps the old setting. The date reader moves
// one shared position through the text with ReadNumber and ReadChar, whose && chains stop at the
// first mismatch.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(blanks);
  // A blank text has no first character to keep; returning here keeps npos out of the length sum
  // below.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Only `text` is folded, so `word` must be given in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

// Reads between `min_digits` and `max_digits` decimal digits at `at`, moving past them.
bool ReadNumber(std::string_view text, std::size_t& at, int min_digits, int max_digits,
                int& number) {
  int digits = 0;
  number = 0;
  // The digit limit also keeps `number` from overflowing, as callers ask for at most four. A digit
  // too many stays unread and fails the next check: in "123/" with a limit of 2, ReadChar meets
  // '3' instead of '/'.
  while (at < text.size() && digits < max_digits &&
         std::isdigit(static_cast<unsigned char>(text[at]))) {
    number = number * 10 + (text[at++] - '0');
    ++digits;
  }
  return digits >= min_digits;
}

bool ReadChar(std::string_view text, std::size_t& at, char expected) {
  if (at >= text.size() || text[at] != expected) return false;
  ++at;
  return true;
}

}  // namespace

std::string ToSettingText(bool value) {
  return value ? "True" : "False";
}

std::string ToSettingText(int value) {
  return std::to_string(value);
}

std::string ToSettingText(const DateTime& value) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", value.month, value.day,
                value.year, value.hour, value.minute, value.second);
  return text;
}

std::string ToSettingText(const std::string& value) {
  return value;
}

bool FromSettingText(std::string_view text, bool& value) {
  const std::string_view word = Trimmed(text);
  if (EqualsIgnoringCase(word, "true")) {
    value = true;
  } else if (EqualsIgnoringCase(word, "false")) {
    value = false;
  } else {
    return false;
  }
  return true;
}

bool FromSettingText(std::string_view text, int& value) {
  std::string_view number = Trimmed(text);
  // from_chars takes a minus sign but no plus.
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);
    // Without this check "+-5" would pass, since from_chars accepts the minus left behind the
    // plus.
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number.front()))) return false;
  }
  int parsed = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  // from_chars stops at the first character it can't use without reporting an error, so "12px" is
  // refused only by the end check. A number too large for int comes back as an error.
  if (error != std::errc{} || end != number.data() + number.size()) return false;
  value = parsed;
  return true;
}

bool FromSettingText(std::string_view text, DateTime& value) {
  const std::string_view form = Trimmed(text);
  DateTime read;
  std::size_t at = 0;
  const bool date = ReadNumber(form, at, 1, 2, read.month) && ReadChar(form, at, '/') &&
                    ReadNumber(form, at, 1, 2, read.day) && ReadChar(form, at, '/') &&
                    ReadNumber(form, at, 4, 4, read.year);
  if (!date || !ReadChar(form, at, ' ')) return false;
  while (at < form.size() && form[at] == ' ') ++at;
  const bool time = ReadNumber(form, at, 1, 2, read.hour) && ReadChar(form, at, ':') &&
                    ReadNumber(form, at, 2, 2, read.minute) && ReadChar(form, at, ':') &&
                    ReadNumber(form, at, 2, 2, read.second);
  // Digit counts alone would let month 99 through, so the parts go to IsValid before they are
  // copied out.
  if (!time || at != form.size() || !read.IsValid()) return false;
  value = read;
  return true;
}

// Takes the text untrimmed, blanks included, and cannot fail.
bool FromSettingText(std::string_view text, std::string& value) {
  value = std::string(text);
  return true;
}

// The unnamed argument only selects the overload; its value is not read.
const char* SettingTextForm(bool) {
  return "\"True\" or \"False\"";
}
const char* SettingTextForm(int) {
  return "a whole number";
}
const char* SettingTextForm(const DateTime&) {
  return "a date and time MM/dd/yyyy HH:mm:ss";
}
const char* SettingTextForm(const std::string&) {
  return "a text";
}

}  // namespace shardsight::game
