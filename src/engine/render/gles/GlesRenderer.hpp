// OpenGL ES 3.0 back end (also WebGL 2): one shader, 4x MSAA into a framebuffer of our own.
//
// Needs a current GLES 3.0 context. Frames render into a multisampled framebuffer, are resolved
// with glBlitFramebuffer (reading the default framebuffer gave no antialiased pixels under Mesa),
// and the resolved picture is copied to the window and kept for screenshots.
#pragma once

#include "engine/render/Renderer.hpp"

#include <cstdint>
#include <unordered_map>

namespace shardsight::engine {

class GlesRenderer : public Renderer {
 public:
  explicit GlesRenderer(int samples = 4);
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  void begin_frame(int width, int height, Color clear, int view_left, int view_width) override;
  void draw(const Mat4& view_projection, const DrawState& state,
            std::span<const Vertex> triangles) override;
  void end_frame() override;
  std::optional<Image> read_frame() override;
  int draw_calls() const override { return finished_draw_calls_; }

 private:
  void resize_targets(int width, int height);
  void release_targets();
  unsigned texture_for(const Texture* texture);

  struct Uploaded {
    unsigned id;
    std::uint64_t revision;
  };

  int samples_;
  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned white_ = 0;
  int u_view_projection_ = -1, u_mode_ = -1, u_color_ = -1, u_texture_ = -1;
  unsigned msaa_fbo_ = 0, msaa_color_ = 0, msaa_depth_ = 0;
  unsigned resolve_fbo_ = 0, resolve_color_ = 0;
  int width_ = 0, height_ = 0;
  int draw_calls_ = 0;
  int finished_draw_calls_ = 0;
  std::unordered_map<std::uint64_t, Uploaded> textures_;  // by texture id
};

}  // namespace shardsight::engine
