// The game's music and sound effects, composed in code.
#pragma once

#include "soundsynth/Track.hpp"

namespace shardsight::tools {

// A calm 30-second loop (eight bars at 64 beats a minute) that repeats without a seam.
Track music();
// The moment the shards line up: a quick rising sparkle.
Track solve();
// The solved picture's pulse: a chord that swells with it and rings out before the stars.
Track win();
// The star notes, index 0 to 2, each a step higher.
Track star(int index);

}  // namespace shardsight::tools
