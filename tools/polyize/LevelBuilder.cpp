// The one path from source picture to level file.
#include "polyize/LevelBuilder.hpp"

#include "polyize/PngFile.hpp"

#include <cstdio>
#include <filesystem>

namespace shardsight::tools {

// Carries a source through to a finished level: load_source gives the picture, build_level derives
// the polygons, then the mesh, then the file bytes, each from the step before, and summary
// describes the result in one line.
Image load_source(const std::string& source, const std::string& base_dir, const EmojiFont& font) {
  // A file whose name begins with "U+" is taken for a code point as well.
  if (source.size() > 2 && (source[0] == 'U' || source[0] == 'u') && source[1] == '+')
    return font.render(parse_code_point(source));
  const std::filesystem::path path(source);
  return load_png(path.is_absolute() ? source : (std::filesystem::path(base_dir) / path).string());
}

BuiltLevel build_level(const Image& source, const std::string& name,
                       const PolyizeOptions& options) {
  BuiltLevel level;
  level.picture = polyize(source, options);
  level.mesh = to_level_mesh(level.picture);
  level.glb = encode_glb(level.mesh, name);
  return level;
}

std::string summary(const std::string& name, const BuiltLevel& level) {
  char line[256];
  // snprintf stops at the buffer's 255 characters, so a very long name shortens the line. Coverage
  // is a fraction: 0.992 prints as 99.2 %.
  std::snprintf(
      line, sizeof line,
      "%s: %zu triangles, %zu vertices, colour error %.1f, coverage %.1f %%, spacing %.2f px",
      name.c_str(), level.mesh.triangle_count(), level.mesh.vertex_count(),
      level.picture.colour_error, level.picture.coverage * 100.0, level.picture.spacing);
  return line;
}

}  // namespace shardsight::tools
