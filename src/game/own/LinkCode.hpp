// A share link as a QR code, for a friend in the room to scan from the screen.
#pragma once

#include "engine/render/Image.hpp"

#include <optional>
#include <string_view>

namespace shardsight::game {

// The link as a QR code drawn dark on light with the quiet zone of four modules that readers
// need, a pixel a module (to be drawn with Sampling::Sharp); no picture when the link is longer
// than a code holds. The error correction is the lowest: the code is read from a screen, and the
// longest links then fit.
std::optional<engine::Image> link_code(std::string_view link);

}  // namespace shardsight::game
