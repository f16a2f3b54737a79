// Mixing, filtering and reverb of a track.
#include "soundsynth/Track.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::tools {

// Voices are summed as floats into two channels of equal length, and each later stage rewrites
// those buffers in place, so the order of calls shapes the result. Mixing applies no limit;
// normalise sets the final peak and so belongs after anything else that changes the level. In a
// looping track, notes that cross either end wrap around, and the filters run twice so that their
// tails carry over the loop point too.
Track::Track(double seconds, bool looping)
    : looping_(looping),
      left_(static_cast<size_t>(std::lround(seconds * sample_rate)), 0.0f),
      right_(left_.size(), 0.0f) {}

void Track::add(double start, double length, double gain, double pan, const Voice& voice) {
  const long n = static_cast<long>(left_.size());
  const long first = std::lround(start * sample_rate);
  const long count = std::lround(length * sample_rate);
  // Equal-power panning.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * M_PI;
  // Squared, the two pan factors add up to 1: in the centre both are about 0.707, so loudness
  // holds as a voice moves across.
  const double gl = std::cos(angle) * gain, gr = std::sin(angle) * gain;
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    // The remainder of a negative number is negative in C++, hence the second step. In a 30 s loop
    // of 1323000 frames, a start at -0.3 s gives -13230, which lands on 1309770. A one-shot track
    // drops whatever falls outside it.
    if (looping_)
      at = ((at % n) + n) % n;
    else if (at < 0 || at >= n)
      continue;
    const double v = voice(static_cast<double>(i) / sample_rate);
    left_[static_cast<size_t>(at)] += static_cast<float>(v * gl);
    right_[static_cast<size_t>(at)] += static_cast<float>(v * gr);
  }
}

void Track::filter(std::vector<float>& channel, const std::function<float(float)>& step) const {
  if (!looping_) {
    for (float& s : channel) s = step(s);
    return;
  }
  // Both passes must read the unfiltered input, so it is copied before the channel is overwritten.
  // The first pass only warms up the state that step keeps between calls; its output is discarded.
  const std::vector<float> dry = channel;
  for (float s : dry) step(s);
  for (size_t i = 0; i < channel.size(); ++i) channel[i] = step(dry[i]);
}

void Track::low_pass(double cutoff) {
  // The share of the distance to the input covered per sample: about 0.47 for 4500 Hz. A higher
  // cutoff brings it nearer to 1, which lets more treble through.
  const float k = static_cast<float>(1.0 - std::exp(-2.0 * M_PI * cutoff / sample_rate));
  for (std::vector<float>* channel : {&left_, &right_}) {
    // Each channel starts from its own zero state, so nothing leaks from left to right.
    float state = 0;
    filter(*channel, [&](float x) { return state += k * (x - state); });
  }
}

void Track::reverb(double room, double wet) {
  // Mutually prime comb and all-pass lengths, a little longer on the right for width.
  const int combs[4] = {1557, 1617, 1491, 1422};
  const int passes[2] = {225, 556};
  const int spread[2] = {0, 23};
  std::vector<float>* channels[2] = {&left_, &right_};
  for (int c = 0; c < 2; ++c) {
    std::vector<std::vector<float>> comb_lines, pass_lines;
    for (int len : combs) comb_lines.emplace_back(static_cast<size_t>(len + spread[c]), 0.0f);
    for (int len : passes) pass_lines.emplace_back(static_cast<size_t>(len + spread[c]), 0.0f);
    std::vector<size_t> comb_at(4, 0), pass_at(2, 0);
    std::vector<float> damp(4, 0.0f);
    // Ranges from 0.7 to 0.98. Staying below 1 is what makes the echoes die away; a room of 0.85
    // gives 0.938.
    const float feedback = static_cast<float>(0.7 + 0.28 * std::clamp(room, 0.0, 1.0));
    filter(*channels[c], [&](float x) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) {
        float& cell = comb_lines[k][comb_at[k]];
        // The cell holds what was written one full line length ago, so it has to be read before
        // the new value replaces it.
        const float out = cell;
        // Smoothing inside the feedback path makes high frequencies fade faster than low ones with
        // every trip round the line.
        damp[k] = out * 0.6f + damp[k] * 0.4f;
        cell = x * 0.25f + damp[k] * feedback;
        comb_at[k] = (comb_at[k] + 1) % comb_lines[k].size();
        sum += out;
      }
      for (int k = 0; k < 2; ++k) {
        float& cell = pass_lines[k][pass_at[k]];
        const float delayed = cell;
        cell = sum + delayed * 0.5f;
        sum = delayed - sum * 0.5f;
        pass_at[k] = (pass_at[k] + 1) % pass_lines[k].size();
      }
      return static_cast<float>(x * (1.0 - wet) + sum * wet);
    });
  }
}

void Track::mix_to_mono() {
  for (size_t i = 0; i < left_.size(); ++i) left_[i] = right_[i] = (left_[i] + right_[i]) * 0.5f;
}

void Track::compress(double threshold_db, double ratio, double release) {
  double loudest = 0;
  for (size_t i = 0; i < left_.size(); ++i)
    loudest = std::max({loudest, double{std::abs(left_[i])}, double{std::abs(right_[i])}});
  // A silent track has no level to measure the threshold from, and its logarithm would be
  // infinite.
  if (loudest <= 0) return;
  // The threshold follows the track's own peak: with a loudest sample of 0.5, about -6 dBFS, a
  // setting of -20 puts it near -26 dBFS.
  const double threshold = 20.0 * std::log10(loudest) + threshold_db;
  const double fall = 1.0 - std::exp(-1.0 / (release * sample_rate));
  double level = 0;
  for (size_t i = 0; i < left_.size(); ++i) {
    const double x = std::max(std::abs(left_[i]), std::abs(right_[i]));
    // The follower jumps up to a louder sample at once but sinks gradually, so the gain doesn't
    // flutter within each cycle of the wave.
    level = x > level ? x : level + fall * (x - level);
    const double over = 20.0 * std::log10(std::max(level, 1e-9)) - threshold;
    if (over <= 0) continue;
    // With a ratio of 4, a level 12 dB over the threshold is cut by 9 dB and ends up 3 dB over it.
    const float gain = static_cast<float>(std::pow(10.0, -over * (1.0 - 1.0 / ratio) / 20.0));
    left_[i] *= gain;
    right_[i] *= gain;
  }
}

void Track::fade(double in, double out) {
  const double n = static_cast<double>(left_.size());
  for (size_t i = 0; i < left_.size(); ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    const double rest = (n - 1 - static_cast<double>(i)) / sample_rate;
    // The smaller ramp wins where the two fades overlap, and a fade of zero length is skipped
    // rather than divided by. The last frame has no time left, so a fade out ends exactly on zero.
    const double g = std::min({1.0, in > 0 ? t / in : 1.0, out > 0 ? rest / out : 1.0});
    left_[i] *= static_cast<float>(g);
    right_[i] *= static_cast<float>(g);
  }
}

void Track::normalise(double peak) {
  float loudest = 0;
  for (const std::vector<float>* channel : {&left_, &right_})
    for (float s : *channel) loudest = std::max(loudest, std::abs(s));
  // Silence stays as it is, since scaling it would divide by zero.
  if (loudest <= 0) return;
  const float scale = static_cast<float>(peak / loudest);
  for (std::vector<float>* channel : {&left_, &right_})
    for (float& s : *channel) s *= scale;
}

}  // namespace shardsight::tools
