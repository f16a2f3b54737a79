// From a source picture to the bytes of a level file, as the tool and the tests run it.
#pragma once

#include "maker/LevelMesh.hpp"
#include "maker/Polyizer.hpp"
#include "polyize/EmojiFont.hpp"

#include <string>
#include <vector>

namespace shardsight::tools {

using namespace maker;  // the tool is built on the level maker

struct BuiltLevel {
  PolyPicture picture;
  LevelMesh mesh;
  std::vector<unsigned char> glb;
};

// "U+1F34E" renders that emoji from the font; anything else is a PNG path, relative to
// `base_dir` unless absolute.
Image load_source(const std::string& source, const std::string& base_dir, const EmojiFont& font);

BuiltLevel build_level(const Image& source, const std::string& name, const PolyizeOptions& options);

// "apple: 251 triangles, 753 vertices, colour error 7.4, coverage 99.2 %, spacing 9.1 px"
std::string summary(const std::string& name, const BuiltLevel& level);

}  // namespace shardsight::tools
