// Fuzz target: any text as a share link, and any bytes as the body of a second-version link
// behind a good check value (a first byte of 0xFF says which), which the check would otherwise
// keep the fuzzer from ever reaching. A link that reads must write back as a link that reads as
// the same level, byte for byte in its level file, and so must the level in its link's form.
#include "maker/LevelLink.hpp"
#include "maker/link/LinkText.hpp"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string sealed_link(const std::uint8_t* body, std::size_t size) {
  std::vector<std::uint8_t> bytes{2};
  bytes.insert(bytes.end(), body, body + size);
  const auto crc =
      static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return shardsight::maker::base64url(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace shardsight::maker;
  const std::string link = size > 0 && data[0] == 0xFF
                               ? sealed_link(data + 1, size - 1)
                               : std::string(reinterpret_cast<const char*>(data), size);
  LevelMesh mesh;
  try {
    mesh = decode_level_link(link);
  } catch (const MakerError&) {
    return 0;
  }
  const LevelMesh again = decode_level_link(encode_level_link(mesh));
  if (encode_glb(again, "k") != encode_glb(mesh, "k")) std::abort();
  if (own_level_key(again) != own_level_key(mesh)) std::abort();
  const LevelMesh formed = in_link_form(mesh);
  if (encode_glb(decode_level_link(encode_level_link(formed)), "k") != encode_glb(formed, "k"))
    std::abort();
  return 0;
}
