// A renderer in front of another that passes a frame on only when it would draw something new.
//
// The same size, clear colour, draws and textures make the same picture, so a frame that repeats
// the last one passed never reaches the back end: the screen keeps what it shows and the GPU, the
// browser's compositor and the desktop's buffer swap do nothing. A frame's draws are held as they
// come (their vertices stay where the scene renderer wrote them until the frame ends) and are
// told apart from the last frame passed by a 64-bit digest of everything they hold (xxHash's
// XXH3). A frame asked to be kept for read_frame() always passes.
#pragma once

#include "engine/render/Renderer.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace shardsight::engine {

class ChangedFrameFilter : public Renderer {
 public:
  explicit ChangedFrameFilter(std::unique_ptr<Renderer> back_end);

  void begin_frame(int width, int height, Color clear) override;
  void draw(const Mat4& view_projection, const DrawState& state,
            std::span<const Vertex> triangles) override;
  void end_frame() override;

  void keep_next_frame() override { keep_next_ = true; }
  std::optional<Image> read_frame() override { return back_end_->read_frame(); }
  // The draw calls of the last frame passed on.
  int draw_calls() const override { return back_end_->draw_calls(); }

  // Whether the last finished frame reached the back end.
  bool passed() const { return passed_; }
  // What the screen showed is lost (a window uncovered): the next frame passes whatever it holds.
  void pass_next_frame() { last_passed_.reset(); }
  // A new back end (a lost context rebuilt), whose first frame passes whatever it holds.
  void replace_back_end(std::unique_ptr<Renderer> back_end);
  Renderer& back_end() { return *back_end_; }

 private:
  struct Frame {
    int width, height;
    Color clear;
  };
  struct Draw {
    Mat4 view_projection;
    DrawState state;
    std::span<const Vertex> triangles;
  };
  std::uint64_t digest() const;

  std::unique_ptr<Renderer> back_end_;
  Frame frame_{};
  std::vector<Draw> draws_;
  std::optional<std::uint64_t> last_passed_;
  bool keep_next_ = false;
  bool passed_ = false;
};

}  // namespace shardsight::engine
