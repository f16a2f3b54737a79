// Pictures read off the frame thread, so that the window keeps drawing while a large photo, or a
// file made to take long, decodes.
//
// Platform: desktop (std::jthread). One picture is read at a time, on a thread of its own; the
// answer waits there until the frame thread takes it in with deliver_answers(), between frames,
// so the game's scene stays single-threaded. A picture handed in while another is being read
// calls the earlier one off: only the latest reaches the game, as only it would stay on screen.
// Destroying the reader calls off what it is reading and waits for that to stop.
#pragma once

#include "engine/platform/Services.hpp"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace shardsight::engine {

class BackgroundPictureReader {
 public:
  // Turns a path into an arrival on the reader's thread; it ends soon once `stop` is asked.
  using Read = std::function<PictureArrival(const std::string& path, std::stop_token stop)>;

  // `answered` tells the frame loop, from the reader's thread, that an answer waits.
  explicit BackgroundPictureReader(Read read, std::function<void()> answered = {});
  ~BackgroundPictureReader();
  BackgroundPictureReader(const BackgroundPictureReader&) = delete;
  BackgroundPictureReader& operator=(const BackgroundPictureReader&) = delete;

  // Returns at once; any thread.
  void read(std::string path);
  // Waits until nothing is being read or waits to be.
  void wait_until_idle();
  // Hands what was read to services().deliver_picture; on the frame thread, outside the game's
  // frame.
  void deliver_answers();

 private:
  void run(std::stop_token stop);

  Read read_;
  std::function<void()> answered_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::optional<std::string> waiting_;
  bool reading_ = false;
  std::stop_source current_;  // of the picture being read
  std::vector<PictureArrival> answers_;
  std::jthread thread_;  // last: it stops and joins before the rest goes
};

}  // namespace shardsight::engine
