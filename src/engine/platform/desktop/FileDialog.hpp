// The desktop's picture chooser: the system's file dialog, zenity or else kdialog, run as a child
// process off the frame thread, so the window keeps drawing while the player chooses.
//
// Platform: desktop Linux. Limits: one dialog at a time (asking again while one is open does
// nothing); without zenity or kdialog the answer says so, and a picture dropped on the window
// still works. The dialog gets a fixed argument vector through posix_spawnp, never a shell.
// The chosen file is read on the dialog's thread too; the answer reaches the game on the frame
// thread, through deliver_answers(), after `answered` has woken the frame loop.
#pragma once

#include "engine/platform/Services.hpp"

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace shardsight::engine {

class FileDialog {
 public:
  // `read_picture` turns the chosen path into an arrival, and `answered` tells the frame loop
  // that one waits; both run on the dialog's thread.
  FileDialog(std::function<PictureArrival(const std::string& path)> read_picture,
             std::function<void()> answered = {});
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // The PicturePicker.
  void ask();
  // Hands what the dialog answered to services().deliver_picture; call on the frame thread,
  // outside the game's frame.
  void deliver_answers();

 private:
  void run();
  // The chosen path; empty when the player cancelled. Throws when no dialog could be started.
  std::string choose();

  std::function<PictureArrival(const std::string&)> read_picture_;
  std::function<void()> answered_;
  std::thread thread_;
  std::mutex mutex_;
  bool open_ = false;
  pid_t child_ = 0;
  std::vector<PictureArrival> answers_;
};

}  // namespace shardsight::engine
