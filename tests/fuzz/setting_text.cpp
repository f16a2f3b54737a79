// Fuzz target: any text as a stored setting of each type; what reads back must write back as
// text that reads back the same.
#include "game/progress/SettingText.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <class T>
void round_trip(std::string_view text) {
  T value{};
  if (!shardsight::game::FromSettingText(text, value)) return;
  const std::string written = shardsight::game::ToSettingText(value);
  T again{};
  if (!shardsight::game::FromSettingText(written, again) || !(again == value)) std::abort();
  if (shardsight::game::ToSettingText(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  round_trip<bool>(text);
  round_trip<int>(text);
  round_trip<shardsight::game::DateTime>(text);
  round_trip<std::string>(text);
  return 0;
}
