// The drawing back end: triangles in world space under one camera, grouped by draw state.
//
// Back ends: GlesRenderer (OpenGL ES 3.0, also offscreen) and NullRenderer (counts only). Every
// cache a back end keeps (buffers, uploaded textures) can be dropped and rebuilt; no game state
// lives here.
#pragma once

#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Vertex.hpp"

#include <optional>
#include <span>

namespace shardsight::engine {

class Texture;

struct DrawState {
  Shading shading = Shading::Multiply;
  Color color{1.0f};  // the shading's colour property
  const Texture* texture = nullptr;
  bool depth_test = false;

  bool operator==(const DrawState&) const = default;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // A drawable of `width` by `height` pixels, cleared to `clear`, which the camera's view fills.
  virtual void begin_frame(int width, int height, Color clear) = 0;
  // Three vertices a triangle, which stay where they are until end_frame().
  virtual void draw(const Mat4& view_projection, const DrawState& state,
                    std::span<const Vertex> triangles) = 0;
  virtual void end_frame() = 0;

  // Asks that the next frame's pixels be kept for read_frame(). Only a frame asked for is read
  // back: the others go to the screen and nowhere else.
  virtual void keep_next_frame() {}
  // The last finished frame, resolved, when keep_next_frame() asked for it; nothing otherwise,
  // and nothing when the back end keeps no pixels.
  virtual std::optional<Image> read_frame() = 0;

  // Draw calls issued in the last finished frame.
  virtual int draw_calls() const = 0;
};

}  // namespace shardsight::engine
