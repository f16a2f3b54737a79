// Composition of every sound. Nothing here is random: the same notes come out on every build.
//
// The levels are set for the mix the player hears. The game plays the music at 0.45, the solve
// at full volume, the win at 0.15 and each star at 0.1, so the win and the stars peak at about
// -17 and -21 dBFS in the mix at the most: they are made as dense as their peaks allow, the music
// sits low enough that every effect lands a few dB over it, and the solve is brought down to
// match the others. The effects are mono files, so each is measured as one channel before its
// peak is set.
#include "soundsynth/Sounds.hpp"

#include "soundsynth/Instruments.hpp"

#include <array>
#include <cstdint>

namespace shardsight::tools {
namespace {

constexpr double beat = 60.0 / 64.0;
constexpr double bar = 4 * beat;

struct Chord {
  int bass;
  std::array<int, 4> tones;
};

// C major, drifting: Cmaj9 Am7 Fmaj7 G6 Em7 Am9 Dm9 Gsus4, back to the start.
constexpr std::array<Chord, 8> progression{{{36, {52, 55, 59, 62}},
                                            {45, {52, 55, 57, 60}},
                                            {41, {53, 57, 60, 64}},
                                            {43, {50, 55, 59, 64}},
                                            {40, {52, 55, 59, 62}},
                                            {45, {55, 59, 60, 64}},
                                            {38, {53, 57, 60, 64}},
                                            {43, {50, 55, 60, 62}}}};

// Which eighth notes of each bar ring a bell, and which chord tone, as fixed patterns.
constexpr std::array<std::array<int, 8>, 4> arpeggios{{{0, -1, 2, -1, 3, 1, -1, -1},
                                                       {1, -1, -1, 3, -1, 2, -1, 0},
                                                       {2, -1, 3, -1, -1, 1, 0, -1},
                                                       {3, 2, -1, -1, 1, -1, 2, -1}}};

}  // namespace

Track music() {
  Track track(bar * progression.size(), true);
  for (size_t b = 0; b < progression.size(); ++b) {
    const Chord& chord = progression[b];
    const double start = b * bar;
    // Pads start a little early and ring past the bar line, so the chords overlap.
    for (size_t k = 0; k < chord.tones.size(); ++k) {
      const double length = bar + 1.8;
      const double pan = -0.45 + 0.3 * static_cast<double>(k);
      track.add(start - 0.3, length, 0.11, pan, pad(note_hz(chord.tones[k]), length, 1.2, 1.8));
    }
    track.add(start, bar, 0.28, 0.0, bass(note_hz(chord.bass), bar));
    track.add(start + 2 * beat, 2 * beat, 0.14, 0.0, bass(note_hz(chord.bass + 7), 2 * beat));
    const std::array<int, 8>& pattern = arpeggios[b % arpeggios.size()];
    for (size_t slot = 0; slot < pattern.size(); ++slot) {
      if (pattern[slot] < 0) continue;
      const int note = chord.tones[static_cast<size_t>(pattern[slot])] + 12 + (slot >= 4 ? 12 : 0);
      const double pan = (slot % 2 == 0) ? -0.35 : 0.35;
      track.add(start + slot * beat * 0.5, 2.4, 0.16, pan, bell(note_hz(note), 0.9));
    }
  }
  track.low_pass(4500);
  track.reverb(0.85, 0.35);
  // About -32 dBFS at its loudest in the mix.
  track.normalise(0.22);
  return track;
}

Track solve() {
  Track track(1.4, false);
  const int notes[4] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i)
    track.add(0.07 * i, 1.2, 0.3, -0.3 + 0.2 * i, bell(note_hz(notes[i]), 0.35 + 0.05 * i));
  track.add(0.0, 0.5, 0.5, 0.0, bass(note_hz(60), 0.5));
  track.reverb(0.6, 0.25);
  track.fade(0.002, 0.15);
  track.mix_to_mono();
  track.compress(-20, 4, 0.15);
  // Played at full volume, it would otherwise stand twice as loud as the other rewards.
  track.normalise(0.15);
  return track;
}

// The swell lasts as long as the picture's pulse, one second, and has died away by the time the
// star notes come, so that they are not sung over.
Track win() {
  Track track(3.2, false);
  const int chord[7] = {48, 55, 60, 64, 67, 71, 74};
  for (int i = 0; i < 7; ++i)
    track.add(0.0, 1.4, 0.12, -0.6 + 0.2 * i, pad(note_hz(chord[i]), 1.4, 0.4, 0.7));
  const int rise[6] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i)
    track.add(0.45 + 0.09 * i, 2.0, 0.18, -0.5 + 0.2 * i, bell(note_hz(rise[i]), 0.4));
  track.reverb(0.6, 0.3);
  track.fade(0.002, 0.3);
  track.mix_to_mono();
  // Only the chord's highest crests are held down: they, not its body, decide the peak.
  track.compress(-6, 10, 0.1);
  track.normalise(0.89);
  return track;
}

Track star(int index) {
  const int notes[3] = {84, 88, 91};
  Track track(1.1, false);
  const int note = notes[index < 0 ? 0 : index > 2 ? 2 : index];
  track.add(0.0, 1.0, 0.6, 0.0, bell(note_hz(note), 0.45));
  track.add(0.0, 0.6, 0.15, 0.0, bell(note_hz(note + 12), 0.2));
  track.reverb(0.5, 0.2);
  track.fade(0.002, 0.12);
  track.mix_to_mono();
  track.compress(-20, 4, 0.15);
  track.normalise(0.89);
  return track;
}

}  // namespace shardsight::tools
