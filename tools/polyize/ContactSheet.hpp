// A grid of rendered levels, one row per pack folder, to judge the pictures at a glance.
#pragma once

#include "maker/Image.hpp"

#include <string>
#include <vector>

namespace shardsight::tools {

using namespace maker;  // the tool is built on the level maker

struct SheetOptions {
  int cell = 160;  // pixels per level picture
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

// Levels are grouped into rows by their folder, in the order given; each picture is labelled
// with its file name and triangle count.
Image contact_sheet(const std::vector<std::string>& level_paths, const SheetOptions& options);

}  // namespace shardsight::tools
