// Legacy encodings to UTF-8 through the browser's TextDecoder.
#include "engine/platform/LegacyEncoding.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace shardsight::engine {
namespace {

// The bytes decoded as `label` says, as malloc'd UTF-8 of `*length` bytes; null with `*length`
// -1 for a label the browser does not know, -2 for bytes that encoding cannot have.
// clang-format off
EM_JS(std::uint8_t*, web_decode_legacy, (const std::uint8_t* bytes, int size, const char* label,
                                        int* length), {
  let text;
  try {
    text = new TextDecoder(UTF8ToString(label), {fatal : true}).decode(HEAPU8.subarray(bytes, bytes + size));
  } catch (e) {
    HEAP32[length >> 2] = e instanceof RangeError ? -1 : -2;
    return 0;
  }
  const utf8 = new TextEncoder().encode(text);
  const out = _malloc(Math.max(1, utf8.length));
  HEAPU8.set(utf8, out);
  HEAP32[length >> 2] = utf8.length;
  return out;
});
// clang-format on

}  // namespace

std::string legacy_to_utf8(std::string_view bytes, const std::string& encoding) {
  int length = 0;
  const std::unique_ptr<std::uint8_t, void (*)(void*)> decoded{
      web_decode_legacy(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                        static_cast<int>(bytes.size()), encoding.c_str(), &length),
      std::free};
  if (length == -1) throw std::runtime_error("unknown character encoding \"" + encoding + "\"");
  if (length < 0) throw std::runtime_error("the text holds bytes that are not valid " + encoding);
  return std::string(reinterpret_cast<const char*>(decoded.get()),
                     static_cast<std::size_t>(length));
}

}  // namespace shardsight::engine
