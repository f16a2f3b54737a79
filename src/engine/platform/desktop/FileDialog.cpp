// The desktop's picture chooser through the system's file dialog.
#include "engine/platform/desktop/FileDialog.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

// Runs the picture dialog as a child process with this program's environment and reads the chosen
// path from the child's standard output. Asking starts a worker thread that waits for the child,
// passes a path straight to the callback and queues a failure for the frame thread to collect. One
// mutex guards the open flag, the child's process id and the queue, which both threads touch.
extern char** environ;

namespace shardsight::engine {
namespace {

// Tried in this order, and the first that starts gives the answer. Each must print the path on
// standard output and exit with zero.
const std::vector<std::vector<std::string>> kDialogs = {
    {"zenity", "--file-selection", "--title=Shardsight",
     "--file-filter=*.png *.jpg *.jpeg *.webp *.heic *.heif *.avif *.gif *.PNG *.JPG *.JPEG "
     "*.WEBP *.HEIC *.HEIF *.AVIF *.GIF"},
    {"kdialog", "--title", "Shardsight", "--getopenfilename", ".",
     "*.png *.jpg *.jpeg *.webp *.heic *.heif *.avif *.gif"},
};

}  // namespace

FileDialog::FileDialog(std::function<void(const std::string& path)> chosen,
                       std::function<void()> answered)
    : chosen_(std::move(chosen)), answered_(std::move(answered)) {}

FileDialog::~FileDialog() {
  {
    const std::lock_guard lock(mutex_);
    // Ending the child closes its end of the pipe, which frees the worker from its read so that
    // the join can return. A child ended by a signal has not exited normally, so choose() reports
    // it as a cancel.
    if (child_ > 0) kill(child_, SIGTERM);
  }
  if (thread_.joinable()) thread_.join();
}

void FileDialog::ask() {
  const std::lock_guard lock(mutex_);
  if (open_) return;
  // The previous run has cleared open_ but its thread is still joinable, and assigning over a
  // joinable std::thread terminates the program. The mutex is held here, so `answered` must not
  // call ask().
  if (thread_.joinable()) thread_.join();
  open_ = true;
  thread_ = std::thread([this] { run(); });
}

void FileDialog::run() {
  PictureArrival answer;
  try {
    const std::string path = choose();
    // An exception thrown by the callback is caught below too, and is delivered as a failed
    // dialog.
    if (!path.empty()) chosen_(path);
  } catch (const std::exception& e) {
    answer.error = e.what();
    answer.refusal = Refusal::CannotOpen;
  }
  {
    const std::lock_guard lock(mutex_);
    if (!answer.error.empty()) answers_.push_back(std::move(answer));
    open_ = false;
  }
  // Called after the lock is released and the answer queued, so a woken frame loop finds it there.
  if (answered_) answered_();
}

std::string FileDialog::choose() {
  for (const std::vector<std::string>& dialog : kDialogs) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("cannot open a file dialog (no pipe)");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe; both original ends are then closed in the
    // child, as the copy is all it needs.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> argv;
    for (const std::string& argument : dialog) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read below ends only when no write end is left open, so the parent has to drop its own
    // first.
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      continue;  // not installed: the next one
    }
    {
      const std::lock_guard lock(mutex_);
      child_ = pid;
    }
    std::string path;
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(out[0], buffer.data(), buffer.size())) > 0;) {
      path.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // A signal can interrupt the wait; trying again makes sure the child is reaped and `status` is
    // filled in.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    {
      const std::lock_guard lock(mutex_);
      // Once reaped, the process id may be given to another process, so the destructor must no
      // longer signal it.
      child_ = 0;
    }
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // A dialog closed without a choice exits non-zero: the player cancelled.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return path;
  }
  throw std::runtime_error(
      "this system has no file dialog (zenity or kdialog); drop a picture on the window instead");
}

void FileDialog::deliver_answers() {
  std::vector<PictureArrival> ready;
  {
    const std::lock_guard lock(mutex_);
    // Swapped out so that deliver_picture runs without the mutex, and may itself lead to ask().
    ready.swap(answers_);
  }
  for (PictureArrival& answer : ready) services().deliver_picture(std::move(answer));
}

}  // namespace shardsight::engine
