// The few voices the game's sounds are made of.
#pragma once

#include "soundsynth/Track.hpp"

namespace shardsight::tools {

// Equal temperament, A4 (note 69) = 440 Hz.
double note_hz(int midi_note);

// A glassy struck tone: a few partials, the higher ones dying faster.
Voice bell(double hz, double decay);

// A soft sustained chord tone of `length` seconds, swelling in and fading out.
Voice pad(double hz, double length, double attack, double release);

// A round low tone that decays over `length` seconds.
Voice bass(double hz, double length);

}  // namespace shardsight::tools
