// A level carried whole in a link: a compact binary form of its triangles and colours in
// base64url, so a level can be shared without a server and without the picture it came from.
// Links of every earlier version still open.
#pragma once

#include "maker/LevelMesh.hpp"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::maker {

// A fault of a picture or a link the player handed in, with a one-line reason to show.
struct MakerError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxLinkChars = 65536;  // refused unread beyond this
// As many triangles as the game's level loader accepts.
inline constexpr std::size_t kMaxLinkTriangles = 10000;
// Points sit on a square grid of this many steps a side over the level's square.
inline constexpr int kLinkGridSteps = 4095;

// What a link's payload follows: in an address, and in the game's own scheme (which the
// desktop game and the installed web app are the handlers of) when there is no address.
inline constexpr std::string_view kLinkFragment = "#level=";
inline constexpr std::string_view kLinkScheme = "web+shardsight:level=";
// The scheme alone, as a handler is given whatever follows it.
inline constexpr std::string_view kLinkSchemeName =
    kLinkScheme.substr(0, kLinkScheme.find(':') + 1);

// The base64url payload (no padding) of the mesh: positions snapped to the link's grid, colours
// to sRGB bytes, and a check value that any changed character fails. Throws MakerError when the
// mesh has no triangles, too many, or one that the grid flattens.
std::string encode_level_link(const LevelMesh& mesh);

// Accepts the payload alone or after "#level=" or "web+shardsight:level=", in any text around
// it as people pass links on (link_payload in link/LinkText.hpp). Throws MakerError with a
// one-line reason (too long, not base64url, damaged, wrong version, truncated, counts out of
// range, index out of range, degenerate triangle) for anything else.
LevelMesh decode_level_link(std::string_view link);

// The payload that `link` carries, found as decode_level_link finds it (not yet read).
std::string level_link_payload(std::string_view link);

// A made level as it is kept and shared: its colours at six bits a channel (a step of 4 in 255
// that no eye tells on a flat shard, and a quarter less link), its triangles in the order and
// from the corners that its link walks them. decode_level_link(encode_level_link(m)) is bit for
// bit such a mesh, and its link is as short as the link form makes it.
LevelMesh in_link_form(const LevelMesh& mesh);

// "u" and 10 lower-case hex digits of a hash of the mesh's payload bytes: the same level gives
// the same key on every device.
std::string own_level_key(const LevelMesh& mesh);

// The exact values a link decodes to, for makers that want their mesh to survive a link
// unchanged: a grid step's coordinate, and the linear colour of an sRGB byte.
float link_coordinate(int step);
float link_colour(std::uint8_t srgb);
int link_step(float coordinate);
std::uint8_t link_srgb(float linear);

}  // namespace shardsight::maker
