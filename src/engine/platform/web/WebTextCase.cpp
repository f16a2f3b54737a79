// Unicode case mappings in the browser: JavaScript's locale-aware case mappings, and its word
// segmenter for title case.
//
// Platform: the web build (emscripten). Limits: title case upper-cases the first letter of a word
// where ICU title-cases it, which differs only for the few digraph letters (U+01C4 and kin) and
// for a word that starts with "ß"; browsers without Intl.Segmenter fall back to words split at
// anything that is no letter, digit or apostrophe. Depends on emscripten's EM_JS.
#include "engine/platform/TextCase.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace shardsight::engine {
namespace {

// Returns a malloc'd UTF-8 copy of the mapped text; mode 0 upper, 1 lower, 2 title. A backslash
// meant for JavaScript is written four times: the C string literal and emscripten's copy of the
// code each take one level away.
// clang-format off
EM_JS(char*, web_map_case, (const char* utf8, const char* language, int mode), {
  const text = UTF8ToString(utf8);
  let tag = UTF8ToString(language);
  const locale = (() => {
    try {
      return Intl.getCanonicalLocales(tag.replace(/_/g, "-"))[0] || undefined;
    } catch (e) {
      return undefined;
    }
  })();
  const upper = (s) => s.toLocaleUpperCase(locale);
  const lower = (s) => s.toLocaleLowerCase(locale);
  let mapped;
  if (mode == 0) {
    mapped = upper(text);
  } else if (mode == 1) {
    mapped = lower(text);
  } else {
    const lowered = lower(text);
    // The first letter, digit or symbol of each word takes the capital, as ICU's title case.
    const capitalise = (word) => word.replace(new RegExp("[\\\\p{L}\\\\p{N}\\\\p{S}]", "u"), upper);
    if (typeof Intl.Segmenter == "function") {
      mapped = "";
      for (const part of new Intl.Segmenter(locale, {granularity : "word"}).segment(lowered)) {
        mapped += part.isWordLike ? capitalise(part.segment) : part.segment;
      }
    } else {
      mapped = lowered.replace(new RegExp("[\\\\p{L}\\\\p{N}\\\\p{M}'\\u2019]+", "gu"), capitalise);
    }
  }
  const size = lengthBytesUTF8(mapped) + 1;
  const out = _malloc(size);
  stringToUTF8(mapped, out, size);
  return out;
});
// clang-format on

std::string map_case(std::string_view utf8, std::string_view language, int mode) {
  const std::unique_ptr<char, void (*)(void*)> mapped{
      web_map_case(std::string(utf8).c_str(), std::string(language).c_str(), mode), std::free};
  return mapped.get();
}

}  // namespace

std::string upper_case(std::string_view utf8, std::string_view language) {
  return map_case(utf8, language, 0);
}

std::string lower_case(std::string_view utf8, std::string_view language) {
  return map_case(utf8, language, 1);
}

std::string title_case(std::string_view utf8, std::string_view language) {
  return map_case(utf8, language, 2);
}

}  // namespace shardsight::engine
