// The desktop's picture chooser: the system's file dialog, zenity or else kdialog, run as a child
// process off the frame thread, so the window keeps drawing while the player chooses.
//
// Platform: desktop Linux. Limits: one dialog at a time (asking again while one is open does
// nothing); without zenity or kdialog the answer says so, and a picture dropped on the window
// still works. The dialog gets a fixed argument vector through posix_spawnp, never a shell.
// The chosen path is handed on from the dialog's thread; a dialog that failed reaches the game as
// a refused arrival on the frame thread, through deliver_answers(), after `answered` has woken the
// frame loop.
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
  // `chosen` takes the chosen path, and `answered` tells the frame loop that the dialog is done;
  // both run on the dialog's thread.
  explicit FileDialog(std::function<void(const std::string& path)> chosen,
                      std::function<void()> answered = {});
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // The PicturePicker.
  void ask();
  // Hands a dialog's failure to services().deliver_picture; call on the frame thread, outside
  // the game's frame.
  void deliver_answers();

 private:
  void run();
  // The chosen path; empty when the player cancelled. Throws when no dialog could be started.
  std::string choose();

  std::function<void(const std::string&)> chosen_;
  std::function<void()> answered_;
  std::thread thread_;
  std::mutex mutex_;
  bool open_ = false;
  pid_t child_ = 0;
  std::vector<PictureArrival> answers_;
};

}  // namespace shardsight::engine
