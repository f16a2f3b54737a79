// A renderer in front of another that keeps one frame's triangles in clip space.
#include "bench/TriangleRecorder.hpp"

#include <fstream>
#include <stdexcept>

namespace shardsight::bench {

// Forwards frame calls to the wrapped renderer and, for one requested frame, also keeps the
// vertices drawn. begin_frame() turns a pending request into the flag that draw() checks, and
// end_frame() lowers it.
void TriangleRecorder::save(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(vertices_.data()),
             static_cast<std::streamsize>(vertices_.size() * sizeof(float)));
  if (!file) throw std::runtime_error("cannot write " + path);
}

void TriangleRecorder::begin_frame(int width, int height, engine::Color clear) {
  in_recorded_frame_ = recording_;
  if (in_recorded_frame_) vertices_.clear();
  // Using up the request here limits it to one whole frame. Asked for in mid-frame, it leaves the
  // draws still to come in that frame unrecorded.
  recording_ = false;
  inner_.begin_frame(width, height, clear);
}

void TriangleRecorder::draw(const engine::Mat4& view_projection, const engine::DrawState& state,
                            std::span<const engine::Vertex> triangles) {
  if (in_recorded_frame_) {
    for (const engine::Vertex& vertex : triangles) {
      const glm::vec4 clip = view_projection * glm::vec4(vertex.position, 1.0f);
      const engine::Color shade = vertex.color * state.color;
      // Eight floats a vertex make 24 a triangle, the divisor in triangles().
      vertices_.insert(vertices_.end(),
                       {clip.x, clip.y, clip.z, clip.w, shade.r, shade.g, shade.b, shade.a});
    }
  }
  inner_.draw(view_projection, state, triangles);
}

void TriangleRecorder::end_frame() {
  in_recorded_frame_ = false;
  inner_.end_frame();
}

}  // namespace shardsight::bench
