// A decoded sound, shared by every source that plays it.
#pragma once

#include <memory>
#include <string>

namespace shardsight::engine {

class AudioClip {
 public:
  // The samples in whatever form the back end that loaded the clip plays them.
  class Samples {
   public:
    virtual ~Samples() = default;
  };

  AudioClip(std::string name, double duration, std::unique_ptr<Samples> samples = nullptr)
      : name_(std::move(name)), duration_(duration), samples_(std::move(samples)) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Loads a WAV or OGG file through the installed audio back end. A file that cannot be used is
  // logged as one line and gives nullptr, so a broken sound costs that sound, not the run.
  static std::shared_ptr<AudioClip> load(const std::string& path);

  // The file it came from.
  const std::string& name() const { return name_; }
  // Seconds of one play.
  double duration() const { return duration_; }
  const Samples* samples() const { return samples_.get(); }

 private:
  std::string name_;
  double duration_;
  std::unique_ptr<Samples> samples_;
};

}  // namespace shardsight::engine
