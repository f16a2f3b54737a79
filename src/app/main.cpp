// Shardsight's entry point.
#include <cstdio>
#include <cstring>

// Prints the version if an argument is exactly --version, otherwise the usage line.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("shardsight 0.1.0");
      return 0;
    }
  }
  std::puts("usage: shardsight [--help] [--version]");
  return 0;
}
