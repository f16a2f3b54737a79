// The platform of a run as one description: the back ends an entry point chose, installed once.
//
// Every field left empty stands for its null twin, so `Platform{}` is a whole platform that plays
// silently, keeps preferences in memory and opens no links: what a unit test starts from. The
// desktop's `main` and the web page's fill in their back ends (platform/desktop/, platform/web/)
// and install them for the run. The engine and the game reach what is installed through small
// accessors declared beside each interface: audio(), preferences(), resources(), services(),
// screen(), input(), own_level_storage(), device_language() and record_analytics_event().
#pragma once

#include "engine/platform/Analytics.hpp"
#include "engine/platform/AudioBackEnd.hpp"
#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Services.hpp"

#include <memory>
#include <string>

namespace shardsight::engine {

struct Platform {
  // Sound. Empty: SilentAudio, which plays nothing yet keeps time as a device would.
  std::unique_ptr<AudioBackEnd> audio = nullptr;
  // Where the preference store keeps its entries between runs. Empty: in memory only.
  std::unique_ptr<PreferenceStorage> storage = nullptr;
  // The packaged resources. Empty: none, and asking for one throws.
  std::unique_ptr<Resources> resources = nullptr;
  // Hears every analytics event as one JSON object. Empty: events are dropped.
  AnalyticsSink analytics = {};
  // Hands a link to a browser or a store. Empty: the link is only logged.
  UrlOpener open_url = {};
  // Opens a picture chooser whose answer arrives through services().deliver_picture. Empty: none.
  PicturePicker ask_for_picture = {};
  // The share sheet or the clipboard. Empty: the link is only logged.
  LinkSharer share_link = {};
  // The address links open on this platform. Empty: the one the build was given, if any.
  LinkAddress link_address = {};
  // Hands a file to the player (a download, a file in a folder). Empty: exporting fails.
  FileExporter export_file = {};
  // Where the player's own levels are kept. Empty: in memory for the run.
  std::unique_ptr<OwnLevelStorage> own_levels = nullptr;
  // The device language as an English name ("German"). Empty: the system locale's.
  std::string language = {};
  // The screen until the window back end measures its own (a headless test keeps this one).
  Screen screen = {};
};

// Installs a platform for as long as this lives: the preference store opens on its storage, the
// services, screen and input start afresh. When it ends, the platform installed before comes
// back, so installs nest (a test that restarts the game on the same save file installs again
// inside its fixture's); they must end in the reverse order of their start. Before any install,
// the null twins of `Platform{}` are in place.
class InstalledPlatform {
 public:
  explicit InstalledPlatform(Platform platform = {});
  ~InstalledPlatform();
  InstalledPlatform(const InstalledPlatform&) = delete;
  InstalledPlatform& operator=(const InstalledPlatform&) = delete;

  struct State;

 private:
  std::unique_ptr<State> previous_;
};

}  // namespace shardsight::engine
