// Pictures read off the frame thread: nothing reaches the game until the frame thread takes it in,
// a later picture calls off the one being read, and the reader goes away in the middle of a read.
#include "engine/platform/Platform.hpp"
#include "engine/platform/Services.hpp"
#include "engine/platform/desktop/BackgroundPictureReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace shardsight::engine {
namespace {

// A read that holds until the test lets it go or it is called off, and says which.
class HeldReads {
 public:
  PictureArrival read(const std::string& path, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    started_.push_back(path);
    changed_.notify_all();
    changed_.wait(lock, stop, [&] { return released_.count(path) != 0; });
    PictureArrival arrival;
    arrival.name = path;
    arrival.error = stop.stop_requested() ? "called off" : "read";
    return arrival;
  }
  void wait_until_started(const std::string& path) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return std::count(started_.begin(), started_.end(), path) != 0; });
  }
  void release(const std::string& path) {
    const std::lock_guard lock(mutex_);
    released_.insert(path);
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::vector<std::string> started_;
  std::set<std::string> released_;
};

class BackgroundPictureReaderTest : public ::testing::Test {
 protected:
  BackgroundPictureReaderTest() {
    services().on_picture_arrival(
        [this](PictureArrival arrival) { arrived.push_back(arrival.name + ": " + arrival.error); });
  }
  InstalledPlatform platform;
  HeldReads reads;
  std::vector<std::string> arrived;
  BackgroundPictureReader::Read read = [this](const std::string& path, std::stop_token stop) {
    return reads.read(path, std::move(stop));
  };
};

TEST_F(BackgroundPictureReaderTest, TheFrameGoesOnWhileAPictureIsReadAndTakesItInAfter) {
  BackgroundPictureReader reader(read);
  reader.read("cat.jpg");
  reads.wait_until_started("cat.jpg");
  reader.deliver_answers();  // frames go by while it reads
  reader.deliver_answers();
  EXPECT_TRUE(arrived.empty());
  reads.release("cat.jpg");
  reader.wait_until_idle();
  EXPECT_TRUE(arrived.empty());  // only the frame thread hands it on
  reader.deliver_answers();
  EXPECT_EQ(arrived, std::vector<std::string>{"cat.jpg: read"});
  reader.deliver_answers();
  EXPECT_EQ(arrived.size(), 1u);
}

TEST_F(BackgroundPictureReaderTest, ALaterPictureCallsOffTheOneBeingRead) {
  BackgroundPictureReader reader(read);
  reader.read("slow.jpg");
  reads.wait_until_started("slow.jpg");
  reader.read("dog.png");
  reads.wait_until_started("dog.png");
  reads.release("dog.png");
  reader.wait_until_idle();
  reader.deliver_answers();
  EXPECT_EQ(arrived, std::vector<std::string>{"dog.png: read"});
}

TEST_F(BackgroundPictureReaderTest, ClosingWhileAPictureIsReadCallsItOffAndDeliversNothing) {
  {
    BackgroundPictureReader reader(read);
    reader.read("endless.jpg");
    reads.wait_until_started("endless.jpg");
  }  // returns only once the read has stopped: nothing is left running
  services().deliver_picture({.error = "after", .name = "next"});
  EXPECT_EQ(arrived, std::vector<std::string>{"next: after"});
}

}  // namespace
}  // namespace shardsight::engine
