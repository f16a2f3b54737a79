// Text in a legacy character encoding ("ISO-8859-1", "windows-1251"...) as UTF-8, for the XML
// reader, whose parser knows only the Unicode ones.
//
// Platform: ICU on the desktop; the browser's TextDecoder in the web build, whose encodings are
// those of the WHATWG Encoding standard (where "ISO-8859-1" reads as windows-1252).
#pragma once

#include <string>
#include <string_view>

namespace shardsight::engine {

// Throws std::runtime_error: "unknown character encoding "..."" for a name the platform does not
// know, "the text holds bytes that are not valid ..." for bytes that encoding cannot have.
std::string legacy_to_utf8(std::string_view bytes, const std::string& encoding);

}  // namespace shardsight::engine
