// Reading pictures on a thread of their own.
#include "engine/platform/desktop/BackgroundPictureReader.hpp"

#include <exception>

namespace shardsight::engine {

// Reads pictures on one worker thread that trades paths and answers with its callers under a
// single mutex. read() leaves a path, run() decodes it unlocked and queues the answer, and
// deliver_answers() passes it on.
BackgroundPictureReader::BackgroundPictureReader(Read read, std::function<void()> answered)
    : read_(std::move(read)),
      answered_(std::move(answered)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

BackgroundPictureReader::~BackgroundPictureReader() {
  {
    const std::lock_guard lock(mutex_);
    // Under the lock, because run() replaces current_ for each picture.
    current_.request_stop();
  }
  thread_.request_stop();
  thread_.join();
}

void BackgroundPictureReader::read(std::string path) {
  const std::lock_guard lock(mutex_);
  // Overwrites a path not yet begun, so that one is never read.
  waiting_ = std::move(path);
  current_.request_stop();
  changed_.notify_all();
}

void BackgroundPictureReader::wait_until_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_ && !reading_; });
}

void BackgroundPictureReader::deliver_answers() {
  std::vector<PictureArrival> ready;
  {
    const std::lock_guard lock(mutex_);
    // Swapped out so that no handler runs with the mutex held; one that calls read() would
    // otherwise deadlock.
    ready.swap(answers_);
  }
  for (PictureArrival& answer : ready) services().deliver_picture(std::move(answer));
}

void BackgroundPictureReader::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (changed_.wait(lock, stop, [this] { return waiting_.has_value(); })) {
    const std::string path = std::move(*waiting_);
    waiting_.reset();
    // A stop source cannot be reset, so each picture needs a fresh one.
    current_ = std::stop_source();
    const std::stop_token token = current_.get_token();
    reading_ = true;
    lock.unlock();
    PictureArrival answer;
    try {
      answer = read_(path, token);
    } catch (const std::exception& e) {
      answer.error = e.what();
    }
    lock.lock();
    reading_ = false;
    // Tested under the lock: a read() that came during decoding has already asked for the stop,
    // and this answer is dropped.
    const bool answers = !token.stop_requested();
    if (answers) answers_.push_back(std::move(answer));
    changed_.notify_all();
    if (answers && answered_) {
      lock.unlock();
      answered_();
      lock.lock();
    }
  }
}

}  // namespace shardsight::engine
