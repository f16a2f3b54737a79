// PNG files in and out of the maker's picture form, for the tool's sources and contact sheets.
#pragma once

#include "maker/Image.hpp"

#include <string>

namespace shardsight::tools {

using namespace maker;  // the tool is built on the level maker

// A PNG with any channel count; straight alpha is premultiplied on the way in.
Image load_png(const std::string& path);
// Writes straight-alpha RGBA (or RGB when every pixel is opaque); throws on failure.
void save_png(const Image& image, const std::string& path);

}  // namespace shardsight::tools
