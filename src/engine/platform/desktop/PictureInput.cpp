// Reading a picture file in bounded steps.
#include "engine/platform/desktop/PictureInput.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace shardsight::engine {
namespace {

// How often a wait for a pipe looks whether it was called off.
constexpr int kWaitSliceMs = 20;

std::string megabytes(std::size_t bytes) {
  return std::to_string(bytes >> 20) + " MB";
}

// %g drops trailing zeros: 20.0 reads "20 s" and 2.5 reads "2.5 s".
std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", s);
  return text;
}

}  // namespace

// The deadline is fixed before the file is opened, so opening, reading and decoding all draw on
// the same time.
PictureInput::PictureInput(const std::string& path, const PictureLimits& limits)
    : limits_(limits),
      deadline_(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(limits.seconds))) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    throw RefusedError(Refusal::CannotOpen,
                       "the file cannot be opened: " + std::string(std::strerror(errno)));
  }
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd_);
    // A constructor that throws gets no destructor call, so the descriptor has to be closed by
    // hand here.
    fd_ = -1;
    throw RefusedError(Refusal::CannotOpen, "this is a folder, not a picture");
  }
  // If fstat failed, the zeroed status makes this false, and a read of no bytes then counts as the
  // end.
  pipe_ = S_ISFIFO(status.st_mode);
}

PictureInput::~PictureInput() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<RefusedError> PictureInput::overdue() const {
  // Asked before the clock, so a reading that was called off is reported as that even when its
  // time is up too.
  if (limits_.stop.stop_requested())
    return RefusedError(Refusal::TooSlow, "the reading was called off");
  if (std::chrono::steady_clock::now() > deadline_) {
    return RefusedError(Refusal::TooSlow, "the picture takes too long to read (more than " +
                                              seconds(limits_.seconds) + ")");
  }
  return std::nullopt;
}

void PictureInput::check_time() const {
  if (auto late = overdue()) throw *late;
}

// peek(), read() and read_rest() all get their bytes here. It returns after the first read that
// brings something, so the count may be below `size`.
std::size_t PictureInput::read_file(std::uint8_t* into, std::size_t size) {
  if (ended_ || size == 0) return 0;
  for (;;) {
    const ssize_t got = ::read(fd_, into, size);
    if (got > 0) {
      total_ += static_cast<std::size_t>(got);
      // Counted over the whole life of the input, peeked bytes included; a file of exactly
      // max_bytes passes.
      if (total_ > limits_.max_bytes)
        throw RefusedError(Refusal::TooLarge,
                           "the file is larger than " + megabytes(limits_.max_bytes));
      return static_cast<std::size_t>(got);
    }
    // Once set, ended_ makes later calls return 0 without touching the descriptor.
    if (got == 0 && !(pipe_ && !writer_seen_)) {
      ended_ = true;
      return 0;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      throw RefusedError(Refusal::CannotOpen,
                         "the file cannot be read: " + std::string(std::strerror(errno)));
    // A pipe with nothing in it yet, or a FIFO that no writer has opened yet (which reads as
    // ended until one comes): wait for it, within the time.
    if (got < 0) writer_seen_ = true;
    // Only a pipe that stayed silent to the deadline gets this message; a late or stopped reading
    // otherwise gets its refusal from check_time().
    if (overdue() && !writer_seen_ && !limits_.stop.stop_requested()) {
      throw RefusedError(Refusal::TooSlow,
                         "nothing came through the pipe in " + seconds(limits_.seconds));
    }
    check_time();
    pollfd wait{.fd = fd_, .events = POLLIN, .revents = 0};
    // A slice that runs out leaves the flag alone and the loop reads again, which also brings it
    // back to the stop and deadline checks.
    if (::poll(&wait, 1, kWaitSliceMs) > 0) writer_seen_ = true;
  }
}

std::span<const std::uint8_t> PictureInput::peek(std::size_t size) {
  while (head_.size() < size && !ended_) {
    const std::size_t had = head_.size();
    // Grown to full size so the file is read straight into place, then trimmed to what came: if 12
    // of 32 bytes arrive, the next turn asks for 20. Peek before read() goes past head_, since
    // bytes read directly from the file are not kept.
    head_.resize(size);
    head_.resize(had + read_file(head_.data() + had, size - had));
  }
  return {head_.data(), std::min(size, head_.size())};
}

std::size_t PictureInput::read(std::uint8_t* into, std::size_t size) {
  // The head is not topped up from the file: after a peek of 32, a read of 64 KB returns 32 bytes,
  // so callers that need more must loop.
  if (taken_ < head_.size()) {
    const std::size_t n = std::min(size, head_.size() - taken_);
    std::memcpy(into, head_.data() + taken_, n);
    taken_ += n;
    return n;
  }
  return read_file(into, size);
}

std::vector<std::uint8_t> PictureInput::read_rest(std::size_t most) {
  std::vector<std::uint8_t> bytes(head_.begin() + static_cast<std::ptrdiff_t>(taken_), head_.end());
  taken_ = head_.size();
  constexpr std::size_t kStep = 1 << 20;
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kStep);
    const std::size_t got = read_file(bytes.data() + had, kStep);
    bytes.resize(had + got);
    if (got == 0) return bytes;
    // Peeked bytes not yet taken count towards `most`, and the buffer passes it by at most one
    // step before this throws.
    if (bytes.size() > most)
      throw RefusedError(Refusal::TooLarge, "the file is larger than " + megabytes(most));
    // read_file() looks at the time only when it has to wait, so a source that keeps delivering is
    // checked here.
    check_time();
  }
}

}  // namespace shardsight::engine
