// Additive voices: sums of sines under simple envelopes.
#include "soundsynth/Instruments.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::tools {
namespace {

// Each voice is a closure that captures its parameters by value and maps seconds since onset to a
// sample, so it holds no state and can be evaluated at any time. The smoothstep ramp, clamped to 0
// to 1, shapes the onsets and releases, and the partials are plain sines scaled by these
// envelopes.
double smooth(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

double sine(double hz, double t) {
  return std::sin(2 * M_PI * hz * t);
}

}  // namespace

double note_hz(int midi_note) {
  // Twelve semitones double the frequency: note 81 gives 880 Hz, note 57 gives 220 Hz.
  return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0);
}

Voice bell(double hz, double decay) {
  return [=](double t) {
    const double attack = smooth(t / 0.004);
    return attack * (sine(hz, t) * std::exp(-t / decay) +
                     0.35 * sine(hz * 2.0, t) * std::exp(-t / (decay * 0.5)) +
                     0.15 * sine(hz * 3.01, t) * std::exp(-t / (decay * 0.3)) +
                     0.08 * sine(hz * 4.2, t) * std::exp(-t / (decay * 0.15)));
  };
}

Voice pad(double hz, double length, double attack, double release) {
  return [=](double t) {
    const double env = smooth(t / attack) * smooth((length - t) / release);
    // Two copies a few cents apart beat slowly against each other.
    double sum = 0;
    for (int h = 1; h <= 6; ++h) {
      const double w = 1.0 / (h * h);
      // At 220 Hz the first harmonic's copies lie about 1 Hz apart, so they beat about once a
      // second; the 0.13 s offset keeps them from starting in phase.
      sum += w * (sine(hz * h * 1.0023, t) + sine(hz * h * 0.9977, t + 0.13));
    }
    const double breath = 1.0 + 0.08 * std::sin(2 * M_PI * 0.21 * t);
    return 0.5 * env * breath * sum;
  };
}

Voice bass(double hz, double length) {
  return [=](double t) {
    const double env =
        smooth(t / 0.03) * std::exp(-t / (length * 0.45)) * smooth((length - t) / 0.3);
    return env * (sine(hz, t) + 0.25 * sine(hz * 2, t));
  };
}

}  // namespace shardsight::tools
