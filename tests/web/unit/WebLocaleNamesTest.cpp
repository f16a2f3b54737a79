// The page's English names of languages: those it knows without asking the browser are the names
// the browser's Intl.DisplayNames gives, and any other language is still named by it.
#include "engine/platform/LocaleNames.hpp"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The browser's own English name of a language code.
// clang-format off
EM_JS(char*, intl_name, (const char* code), {
  const name = new Intl.DisplayNames([ "en" ], {type : "language"}).of(UTF8ToString(code));
  const size = lengthBytesUTF8(name) + 1;
  const out = _malloc(size);
  stringToUTF8(name, out, size);
  return out;
});
// clang-format on

std::string browser_name(const std::string& code) {
  const std::unique_ptr<char, void (*)(void*)> name{intl_name(code.c_str()), std::free};
  return name.get();
}

}  // namespace

TEST(WebLocaleNames, NamesLanguagesAsTheBrowserDoes) {
  // Every two-letter code of the system-language setting's values, and some it has not.
  for (const char* code :
       {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
        "de", "el", "he", "hi", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt",
        "ro", "ru", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "sw", "cy", "ga"}) {
    EXPECT_EQ(shardsight::engine::english_display_language(code), browser_name(code)) << code;
  }
  EXPECT_EQ(shardsight::engine::english_display_language("de-AT"), "German");
  EXPECT_EQ(shardsight::engine::english_display_language("pt_BR"), "Portuguese");
}
