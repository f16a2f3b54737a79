// Legacy encodings to UTF-8 through ICU's converters.
#include "engine/platform/LegacyEncoding.hpp"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

namespace shardsight::engine {

// Decodes the bytes to UTF-16 with the named ICU converter and writes that out as UTF-8, throwing
// when the name is unknown or the bytes do not fit it.
std::string legacy_to_utf8(std::string_view bytes, const std::string& encoding) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(encoding.c_str(), &status),
                                                               ucnv_close);
  if (U_FAILURE(status))
    throw std::runtime_error("unknown character encoding \"" + encoding + "\"");
  // ICU's default callback puts U+FFFD in place of bad bytes and reports success, so the check
  // after the conversion would not notice them.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.get(),
                                status);
  if (U_FAILURE(status)) {
    throw std::runtime_error("the text holds bytes that are not valid " + encoding);
  }
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

}  // namespace shardsight::engine
