// A level carried whole in a link: a compact binary form of its triangles and colours in
// base64url, so a level can be shared without a server and without the picture it came from.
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
// The scheme an installed game opens links of (its desktop file names it the handler, the web
// app's manifest too), and a level link's form in it: "web+shardsight:level=PAYLOAD".
inline constexpr std::string_view kAppLinkScheme = "web+shardsight:";
inline constexpr std::string_view kAppLinkPrefix = "web+shardsight:level=";
// The same as a browser hands it to the web app's protocol handler, percent-encoded.
inline constexpr std::string_view kEncodedAppLinkPrefix = "web%2Bshardsight%3Alevel%3D";
// As many triangles as the game's level loader accepts.
inline constexpr std::size_t kMaxLinkTriangles = 10000;
// Points sit on a square grid of this many steps a side over the level's square.
inline constexpr int kLinkGridSteps = 4095;

// The base64url payload (no padding) of the mesh: positions snapped to the link's grid, colours
// to sRGB bytes. Throws MakerError when the mesh has no triangles, too many, or one that the
// grid flattens.
std::string encode_level_link(const LevelMesh& mesh);

// Accepts the payload alone, "#level=PAYLOAD" or any address ending in it, and the installed
// game's "web+shardsight:level=PAYLOAD", percent-encoded or not. Throws MakerError
// with a one-line reason (too long, not base64url, wrong version, truncated, counts out of range,
// index out of range, degenerate triangle) for anything else.
LevelMesh decode_level_link(std::string_view link);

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
