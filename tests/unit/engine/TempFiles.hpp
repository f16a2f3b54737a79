// Files for one test process, in a folder of its own that goes away when the process ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace shardsight::test {

class TempFolder {
 public:
  TempFolder()
      : path_(std::filesystem::path(::testing::TempDir()) /
              ("shardsight-test-" + std::to_string(getpid()))) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const {
    std::filesystem::create_directories(path_);
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

inline TempFolder temp_folder;

// Tests run side by side in processes of their own, so every process gets its own folder.
inline std::string temp_path(const std::string& name) {
  return temp_folder.file(name);
}

}  // namespace shardsight::test
