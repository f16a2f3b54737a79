// The face cascade the content packs ("faces/frontalface"): an LBP cascade in the XML form that
// Debian's opencv-data ships, read into the maker's cascade.
#pragma once

#include "maker/FaceFinder.hpp"

#include <optional>
#include <string_view>

namespace shardsight::game {

// Throws maker::MakerError with one line naming what is missing or wrong.
maker::FaceCascade ReadFaceCascade(std::string_view xml);

// The packaged cascade; none, said in one line on the terminal, when the content has none or a
// damaged one: levels are still made, only without the faces' share of the triangles.
std::optional<maker::FaceCascade> LoadFaceCascade();

}  // namespace shardsight::game
