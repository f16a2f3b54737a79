// Locale names in the browser: navigator.language, and its English name from a table of the
// system-language setting's values, else Intl.DisplayNames.
//
// Platform: the web build (emscripten). Limits: only the language part of a locale is named
// ("de-AT" is "German"), as on the desktop; a browser without Intl.DisplayNames names English
// alone. Depends on emscripten's EM_JS.
#include "engine/platform/LocaleNames.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace shardsight::engine {
namespace {

// The languages that are values of the system-language setting, named as Intl.DisplayNames
// names them: asking Intl makes the browser load its language names first, a few dozen
// milliseconds of the start for the language a page nearly always has.
// clang-format off
EM_JS(char*, web_english_language, (const char* locale), {
  const known = {
    af : "Afrikaans", ar : "Arabic", eu : "Basque", be : "Belarusian", bg : "Bulgarian",
    ca : "Catalan", zh : "Chinese", cs : "Czech", da : "Danish", nl : "Dutch", en : "English",
    et : "Estonian", fo : "Faroese", fi : "Finnish", fr : "French", de : "German", el : "Greek",
    he : "Hebrew", hi : "Hindi", hu : "Hungarian", is : "Icelandic", id : "Indonesian",
    it : "Italian", ja : "Japanese", ko : "Korean", lv : "Latvian", lt : "Lithuanian",
    no : "Norwegian", pl : "Polish", pt : "Portuguese", ro : "Romanian", ru : "Russian",
    sk : "Slovak", sl : "Slovenian", es : "Spanish", sv : "Swedish", th : "Thai", tr : "Turkish",
    uk : "Ukrainian", vi : "Vietnamese"
  };
  const language = UTF8ToString(locale).split(/[-_]/)[0].toLowerCase();
  let name = known[language] || "";
  try {
    if (!name && /^[a-z]{2,3}$/.test(language)) {
      const names = new Intl.DisplayNames([ "en" ], {type : "language", fallback : "none"});
      name = names.of(language) || "";
    }
  } catch (e) {
    name = language == "en" ? "English" : "";
  }
  const size = lengthBytesUTF8(name) + 1;
  const out = _malloc(size);
  stringToUTF8(name, out, size);
  return out;
});
// clang-format on

// clang-format off
EM_JS(char*, web_browser_locale, (), {
  const locale = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
  const size = lengthBytesUTF8(locale) + 1;
  const out = _malloc(size);
  stringToUTF8(locale, out, size);
  return out;
});
// clang-format on

std::string taken(char* text) {
  const std::unique_ptr<char, void (*)(void*)> owned{text, std::free};
  return owned.get();
}

}  // namespace

std::string english_display_language(std::string_view locale) {
  return taken(web_english_language(std::string(locale).c_str()));
}

std::string system_locale() {
  return taken(web_browser_locale());
}

}  // namespace shardsight::engine
