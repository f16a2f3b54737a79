// Shardsight's entry point: the command line, then the run.
#include "app/Options.hpp"
#include "app/desktop/GameRun.hpp"

#include <cstdio>

// Parses the command line and settles help, version and errors before a run starts. Help wins over
// version, and both win over a parse error, because ok() is checked last.
int main(int argc, char** argv) {
  using namespace shardsight::app;
  const ParsedOptions parsed = parse_options(argc, argv);
  if (parsed.options.help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts(version_text());
    return 0;
  }
  if (!parsed.ok()) {
    std::fprintf(stderr, "shardsight: %s (see --help)\n", parsed.error.c_str());
    return kUsageExitCode;
  }
  return run_game(parsed.options);
}
