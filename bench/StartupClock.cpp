// Times child processes from the moment they are started.
#include "bench/StartupClock.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

// POSIX leaves this declaration to the program; spawn() passes it on so that the child runs in
// this process's environment.
extern char** environ;

namespace shardsight::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Starts the child with its standard output on a pipe (or discarded); returns its pid.
pid_t spawn(const std::vector<std::string>& argv, int* output) {
  // posix_spawn wants a null-terminated array of char pointers; these borrow from argv, which
  // outlives the call.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // The actions run in the order added, so the pipe is already duplicated onto standard output
  // when its original ends are closed.
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Were this end left open here, the read loop in seconds_to_first_frame() would never see end of
  // file.
  close(pipe_ends[1]);
  if (failed != 0) {
    close(pipe_ends[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  if (output) {
    *output = pipe_ends[0];
  } else {
    close(pipe_ends[0]);
  }
  return pid;
}

// Returns the exit code, or -1 for a child that a signal ended.
int wait_for(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

double seconds_to_first_frame(const std::vector<std::string>& argv) {
  int output = -1;
  const std::int64_t started = now_ns();
  const pid_t pid = spawn(argv, &output);
  std::string text;
  char buffer[256];
  // Read to the end before waiting, or a child that fills the pipe would block while its parent
  // waits for it.
  for (ssize_t n; (n = read(output, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(output);
  wait_for(pid);
  long long presented = 0;
  // The match is made at the start of the text, so the report must be the first thing the child
  // prints.
  if (std::sscanf(text.c_str(), "first-frame %lld", &presented) != 1) {
    throw std::runtime_error(argv[0] + " reported no first frame");
  }
  return static_cast<double>(presented - started) * 1e-9;
}

double seconds_to_exit(const std::vector<std::string>& argv) {
  const Clock::time_point started = Clock::now();
  const int code = wait_for(spawn(argv, nullptr));
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (code != 0) throw std::runtime_error(argv[0] + " exited with " + std::to_string(code));
  return seconds;
}

void report_first_frame() {
  std::printf("first-frame %lld\n", static_cast<long long>(now_ns()));
  // The reporting programs leave through std::_Exit, which need not flush stdio, and output to a
  // pipe is buffered.
  std::fflush(stdout);
}

}  // namespace shardsight::bench
