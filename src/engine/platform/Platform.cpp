// The installed platform, and the accessors through which the engine and the game reach it.
#include "engine/platform/Platform.hpp"

#include "engine/platform/DeviceLanguage.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/LocaleNames.hpp"
#include "engine/platform/SilentAudio.hpp"

#include <stdexcept>

namespace shardsight::engine {

// What an install holds: the description's back ends, each empty one replaced by its null twin,
// and the state that a run starts afresh.
struct InstalledPlatform::State {
  // Takes the description by value and moves the back ends out of it, so this state owns them.
  // Audio and own levels get their null twin here, which lets their accessors dereference without
  // a check.
  explicit State(Platform platform)
      : audio(platform.audio ? std::move(platform.audio) : std::make_unique<SilentAudio>()),
        preferences(std::move(platform.storage)),
        resources(std::move(platform.resources)),
        analytics(std::move(platform.analytics)),
        services(ServiceBackEnds{.open_url = std::move(platform.open_url),
                                 .ask_for_picture = std::move(platform.ask_for_picture),
                                 .share_link = std::move(platform.share_link),
                                 .link_address = std::move(platform.link_address),
                                 .export_file = std::move(platform.export_file)}),
        own_levels(platform.own_levels ? std::move(platform.own_levels)
                                       : std::make_unique<MemoryOwnLevelStorage>()),
        language(std::move(platform.language)),
        screen(platform.screen) {}

  std::unique_ptr<AudioBackEnd> audio;
  PreferenceStore preferences;
  // May stay null, so resources() tests it before use.
  std::unique_ptr<Resources> resources;
  AnalyticsSink analytics;
  Services services;
  std::unique_ptr<OwnLevelStorage> own_levels;
  std::string language;
  Screen screen;
  Input input;
};

namespace {

// Returns the owning pointer by reference so that an install can swap it. The static is built on
// first use, so an accessor called before any install finds the state of Platform{}.
std::unique_ptr<InstalledPlatform::State>& installed() {
  static std::unique_ptr<InstalledPlatform::State> state =
      std::make_unique<InstalledPlatform::State>(Platform{});
  return state;
}

InstalledPlatform::State& state() {
  return *installed();
}

}  // namespace

// The new state is complete before the exchange, so if building it throws, the earlier platform
// stays installed.
InstalledPlatform::InstalledPlatform(Platform platform)
    : previous_(std::exchange(installed(),
                              std::make_unique<InstalledPlatform::State>(std::move(platform)))) {}

InstalledPlatform::~InstalledPlatform() {
  // Destroys this install's state, so references obtained from the accessors during it dangle
  // afterwards. The order matters: with A installed and then B, ending A first would destroy B's
  // state, and ending B would then bring A's back.
  installed() = std::move(previous_);
}

AudioBackEnd& audio() {
  return *state().audio;
}

PreferenceStore& preferences() {
  return state().preferences;
}

Resources& resources() {
  if (!state().resources) throw std::logic_error("no packaged resources are installed");
  return *state().resources;
}

Services& services() {
  return state().services;
}

OwnLevelStorage& own_level_storage() {
  return *state().own_levels;
}

Screen& screen() {
  return state().screen;
}

Input& input() {
  return state().input;
}

std::string device_language() {
  const std::string& named = state().language;
  // An empty language is looked up again on each call and not stored.
  return named.empty() ? english_language_name(system_locale()) : named;
}

void record_analytics_event(std::string_view name, const AnalyticsParams& params) {
  // Testing the sink first means that no JSON is built when nobody listens.
  if (state().analytics) state().analytics(analytics_json(name, params));
}

}  // namespace shardsight::engine
