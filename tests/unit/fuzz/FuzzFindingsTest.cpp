// Inputs that the fuzz targets (tests/fuzz) found to break a reader, kept as they were found
// after minimising, each with the behaviour it must have now.
#include "engine/platform/InputScript.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace shardsight::engine;
using ::testing::HasSubstr;

// fuzz_input_script: a coordinate that a double holds but a float does not came out as an
// infinite pixel.
TEST(FuzzFindings, ScriptCoordinateBeyondFloatRangeIsABadLine) {
  try {
    InputScript::parse("1\tdown 3 2e80", "found.txt");
    ADD_FAILURE() << "an infinite pixel was accepted";
  } catch (const InputScriptError& e) {
    EXPECT_THAT(e.what(), HasSubstr("found.txt:1: expected 'down X Y' with X and Y in pixels"));
  }
  EXPECT_FLOAT_EQ(InputScript::parse("1 down 3 3e38", "big.txt").events().at(0).y, 3e38f);
}
