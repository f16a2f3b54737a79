// An offscreen GLES 3.0 window and the game's renderer on it, as a headless run of the game has.
#pragma once

#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/render/gles/GlesRenderer.hpp"

#include <memory>

namespace shardsight::bench {

class OffscreenGles {
 public:
  // Throws when no GLES 3.0 context can be had.
  OffscreenGles(int width, int height);
  ~OffscreenGles();
  OffscreenGles(const OffscreenGles&) = delete;
  OffscreenGles& operator=(const OffscreenGles&) = delete;

  engine::GlesRenderer& renderer() { return *renderer_; }
  // Presents the frame and waits until the GPU (Mesa's software rasteriser) has finished it, so
  // that a frame's time is the time to make its pixels.
  void present();
  // A frame with nothing in it: clear, resolve, present.
  void empty_frame();

 private:
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GlesRenderer> renderer_;
  int width_;
  int height_;
};

}  // namespace shardsight::bench
