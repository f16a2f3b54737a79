// Fuzz target: any text as a share link. A link that reads must write back as a link that reads
// as the same level, byte for byte in its level file.
#include "maker/LevelLink.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace shardsight::maker;
  LevelMesh mesh;
  try {
    mesh = decode_level_link(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const MakerError&) {
    return 0;
  }
  const LevelMesh again = decode_level_link(encode_level_link(mesh));
  if (encode_glb(again, "k") != encode_glb(mesh, "k")) std::abort();
  if (own_level_key(again) != own_level_key(mesh)) std::abort();
  return 0;
}
