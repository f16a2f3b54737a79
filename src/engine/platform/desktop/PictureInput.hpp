// The bytes of a picture file, read without blocking, without going back and within limits.
//
// Platform: desktop (POSIX). A FIFO, a pipe (`--import /dev/stdin`) or a device reads like a
// file: nothing is read twice, so the bytes a caller looks at with peek() come again from read().
// Every wait is bounded: reading and decoding together get `seconds`, and stop as soon as `stop`
// is asked; at most `max_bytes` are read. Faults are thrown as RefusedError with one line.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/platform/Refusal.hpp"

namespace shardsight::engine {

struct PictureLimits {
  int max_side = 1024;  // of the picture handed on
  double seconds = 20;  // far beyond what a 50 MP photo takes
  std::size_t max_bytes = std::size_t{256} << 20;
  std::stop_token stop = {};
};

class PictureInput {
 public:
  PictureInput(const std::string& path, const PictureLimits& limits);
  ~PictureInput();
  PictureInput(const PictureInput&) = delete;
  PictureInput& operator=(const PictureInput&) = delete;

  const PictureLimits& limits() const { return limits_; }

  // Up to `size` bytes from the start, left to be read; fewer when the file is shorter.
  std::span<const std::uint8_t> peek(std::size_t size);
  // Up to `size` bytes; 0 only at the end of the file.
  std::size_t read(std::uint8_t* into, std::size_t size);
  // Everything left, for readers that need the file whole; throws TooLarge beyond `most` bytes.
  std::vector<std::uint8_t> read_rest(std::size_t most);
  bool ended() const { return ended_ && taken_ == head_.size(); }

  // The refusal when the time is up or the reading was called off; decoders ask between rows.
  std::optional<RefusedError> overdue() const;
  void check_time() const;

 private:
  std::size_t read_file(std::uint8_t* into, std::size_t size);

  PictureLimits limits_;
  std::chrono::steady_clock::time_point deadline_;
  int fd_ = -1;
  std::vector<std::uint8_t> head_;  // what peek() read
  std::size_t taken_ = 0;           // of head_, by read()
  std::size_t total_ = 0;           // read from the file
  bool ended_ = false;
  bool pipe_ = false;         // a pipe or FIFO
  bool writer_seen_ = false;  // of the pipe: its end is then the end of the file
};

}  // namespace shardsight::engine
