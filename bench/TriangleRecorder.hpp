// A renderer in front of another that keeps, when asked, one frame's triangles in clip space, so
// that a bare program can draw the very triangles of a game frame.
#pragma once

#include "engine/render/Renderer.hpp"

#include <string>
#include <vector>

namespace shardsight::bench {

class TriangleRecorder : public engine::Renderer {
 public:
  explicit TriangleRecorder(engine::Renderer& inner) : inner_(inner) {}

  // The next frame's triangles replace what was kept.
  void record_next_frame() { recording_ = true; }
  // Clip-space position (x, y, z, w) and colour (r, g, b, a) of every vertex kept.
  const std::vector<float>& vertices() const { return vertices_; }
  std::size_t triangles() const { return vertices_.size() / 24; }
  // Writes the kept vertices as raw floats, the form frame_bare reads.
  void save(const std::string& path) const;

  void begin_frame(int width, int height, engine::Color clear) override;
  void draw(const engine::Mat4& view_projection, const engine::DrawState& state,
            std::span<const engine::Vertex> triangles) override;
  void end_frame() override;
  std::optional<engine::Image> read_frame() override { return inner_.read_frame(); }
  int draw_calls() const override { return inner_.draw_calls(); }

 private:
  engine::Renderer& inner_;
  bool recording_ = false;
  bool in_recorded_frame_ = false;
  std::vector<float> vertices_;
};

}  // namespace shardsight::bench
