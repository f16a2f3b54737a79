// OpenGL ES 3.0 back end (also WebGL 2): one shader, frames drawn straight into the window.
//
// Needs a current GLES 3.0 context whose default framebuffer has a depth buffer; its
// multisampling (the window's or canvas's own) is what smooths the edges. A frame that is to be
// read back (a screenshot) is drawn instead into a 4x multisampled framebuffer of our own,
// resolved with glBlitFramebuffer (reading a multisampled default framebuffer gave no
// antialiased pixels under Mesa) and then drawn onto the window as one textured quad; only
// those frames pay for the copies.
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

  void begin_frame(int width, int height, Color clear) override;
  void draw(const Mat4& view_projection, const DrawState& state,
            std::span<const Vertex> triangles) override;
  void end_frame() override;
  void keep_next_frame() override { keep_next_ = true; }
  std::optional<Image> read_frame() override;
  int draw_calls() const override { return finished_draw_calls_; }

 private:
  void resize_targets(int width, int height);
  void release_targets();
  unsigned texture_for(const Texture* texture);
  void show_kept_frame();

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
  unsigned resolve_fbo_ = 0, resolve_texture_ = 0;
  int target_width_ = 0, target_height_ = 0;  // of the framebuffers above, made on first use
  int width_ = 0, height_ = 0;
  bool keep_next_ = false;
  bool keeping_ = false;  // the frame being drawn goes to our own framebuffer
  bool kept_ = false;     // the last finished frame was kept
  int draw_calls_ = 0;
  int finished_draw_calls_ = 0;
  std::unordered_map<std::uint64_t, Uploaded> textures_;  // by texture id
};

}  // namespace shardsight::engine
