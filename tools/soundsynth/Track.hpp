// A stereo sample buffer that voices are mixed into; a looping track wraps every tail around
// to its start, so the loop point is seamless.
#pragma once

#include <functional>
#include <vector>

namespace shardsight::tools {

constexpr int sample_rate = 44100;

// A voice's mono signal, t seconds after its onset.
using Voice = std::function<double(double t)>;

class Track {
 public:
  Track(double seconds, bool looping);

  // Mixes `length` seconds of the voice from `start`, panned from −1 (left) to 1 (right).
  void add(double start, double length, double gain, double pan, const Voice& voice);

  // One-pole low-pass at `cutoff` Hz over both channels.
  void low_pass(double cutoff);
  // A small Schroeder reverb; `wet` of 0 to 1 mixes it in.
  void reverb(double room, double wet);
  // Both channels become their average, as a mono file will hold them.
  void mix_to_mono();
  // Evens out the level of a one-shot sound, so that it reads louder at the same peak: above
  // `threshold_db` under the loudest sample the level rises only 1/`ratio` as fast. The gain
  // clamps down at once and lets go over `release` seconds; one gain serves both channels.
  void compress(double threshold_db, double ratio, double release);
  // Fades in over `in` seconds at the start and out over `out` seconds at the end.
  void fade(double in, double out);
  // Scales so that the loudest sample reaches `peak`.
  void normalise(double peak);

  size_t frames() const { return left_.size(); }
  const std::vector<float>& left() const { return left_; }
  const std::vector<float>& right() const { return right_; }

 private:
  // Runs a stateful filter over a channel; a loop runs it twice and keeps the second pass, so
  // the filter state at the start is what the end leaves behind.
  void filter(std::vector<float>& channel, const std::function<float(float)>& step) const;

  bool looping_;
  std::vector<float> left_, right_;
};

}  // namespace shardsight::tools
