// A test on the page's real localStorage: emptied before and after it, with the log lines the
// test wrote meanwhile.
#pragma once

#include "engine/Log.hpp"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shardsight::test {

class LocalStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EM_ASM(window.localStorage.clear());
    previous_ = engine::set_log_sink(
        [this](engine::LogLevel, const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    engine::set_log_sink(previous_);
    EM_ASM(window.localStorage.clear());
  }
  std::vector<std::string> lines_;

 private:
  engine::LogSink previous_;
};

}  // namespace shardsight::test
