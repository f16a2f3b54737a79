// A renderer that passes on only the frames that draw something new.
#include "engine/render/ChangedFrameFilter.hpp"

#include "engine/render/Texture.hpp"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace shardsight::engine {
namespace {

// Floats only, so the bytes of a vertex are its values and nothing else.
static_assert(sizeof(Vertex) == 9 * sizeof(float));

template <class T>
void add(XXH3_state_t& state, const T& value) {
  XXH3_64bits_update(&state, &value, sizeof value);
}

}  // namespace

ChangedFrameFilter::ChangedFrameFilter(std::unique_ptr<Renderer> back_end)
    : back_end_(std::move(back_end)) {}

void ChangedFrameFilter::replace_back_end(std::unique_ptr<Renderer> back_end) {
  back_end_ = std::move(back_end);
  pass_next_frame();
}

void ChangedFrameFilter::begin_frame(int width, int height, Color clear) {
  frame_ = {width, height, clear};
  draws_.clear();
}

void ChangedFrameFilter::draw(const Mat4& view_projection, const DrawState& state,
                              std::span<const Vertex> triangles) {
  if (!triangles.empty()) draws_.push_back({view_projection, state, triangles});
}

std::uint64_t ChangedFrameFilter::digest() const {
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  add(state, frame_.width);
  add(state, frame_.height);
  add(state, frame_.clear);
  for (const Draw& d : draws_) {
    add(state, d.view_projection);
    add(state, d.state.shading);
    add(state, d.state.color);
    add(state, d.state.depth_test);
    // A texture by what it holds now: a text's picture is replaced in place.
    const std::uint64_t texture[2] = {d.state.texture ? d.state.texture->id() : 0,
                                      d.state.texture ? d.state.texture->revision() : 0};
    add(state, texture);
    add(state, d.triangles.size());
    XXH3_64bits_update(&state, d.triangles.data(), d.triangles.size_bytes());
  }
  return XXH3_64bits_digest(&state);
}

void ChangedFrameFilter::end_frame() {
  const std::uint64_t now = digest();
  passed_ = keep_next_ || last_passed_ != now;
  if (!passed_) return;
  if (keep_next_) back_end_->keep_next_frame();
  keep_next_ = false;
  last_passed_ = now;
  back_end_->begin_frame(frame_.width, frame_.height, frame_.clear);
  for (const Draw& d : draws_) back_end_->draw(d.view_projection, d.state, d.triangles);
  back_end_->end_frame();
}

}  // namespace shardsight::engine
