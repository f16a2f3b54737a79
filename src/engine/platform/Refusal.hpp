// Why the game turns down what the player handed it (a picture, a level to keep), so that the
// game can say it in the player's language while the full reason goes to the terminal.
#pragma once

#include <stdexcept>
#include <string>

namespace shardsight::engine {

enum class Refusal {
  // Pictures
  NotAPicture,       // not a kind of picture the platform reads
  CannotOpen,        // missing, no permission, a folder
  CutShort,          // the file ends before the picture does
  Damaged,           // the decoder found broken data
  TooLarge,          // beyond what the game reads at all
  Cmyk,              // a printer's picture: CMYK or YCCK colours
  TooSlow,           // more work than any photo needs (scans, time), or a pipe that sends nothing
  NothingInPicture,  // read, but no level can be made of it (transparent throughout)
  // Keeping a level
  ReadOnly,    // the data folder cannot be written
  DiskFull,    // no room left
  NotAFolder,  // own-levels is something else than a folder
  NotKept,     // any other fault of keeping
};

// A one-line message with the kind of refusal it is.
class RefusedError : public std::runtime_error {
 public:
  RefusedError(Refusal refusal, const std::string& message)
      : std::runtime_error(message), refusal_(refusal) {}
  Refusal refusal() const { return refusal_; }

 private:
  Refusal refusal_;
};

}  // namespace shardsight::engine
