// The face cascade of the build's content, for benchmarks that make levels as the game does.
#pragma once

#include "game/own/FaceCascadeFile.hpp"

#include <fstream>
#include <sstream>

namespace shardsight::bench {

inline maker::FaceCascade build_face_cascade() {
  std::ifstream file(SHARDSIGHT_BENCH_FACE_CASCADE, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return game::ReadFaceCascade(text.str());
}

}  // namespace shardsight::bench
