// A renderer without a GPU: it only counts, for runs with no GL at all and for tests.
#pragma once

#include "engine/render/Renderer.hpp"

namespace shardsight::engine {

class NullRenderer : public Renderer {
 public:
  void begin_frame(int, int, Color) override { counting_ = 0; }
  void draw(const Mat4&, const DrawState&, std::span<const Vertex> triangles) override {
    if (!triangles.empty()) ++counting_;
    vertices_ += triangles.size();
  }
  void end_frame() override { finished_ = counting_; }
  std::optional<Image> read_frame() override { return std::nullopt; }
  int draw_calls() const override { return finished_; }
  std::size_t vertices_drawn() const { return vertices_; }

 private:
  int counting_ = 0;
  int finished_ = 0;
  std::size_t vertices_ = 0;
};

}  // namespace shardsight::engine
