// One named, typed value of the player, kept as text in the preference store.
//
// Keeps no copy: every read converts the stored text (or the default when the key is absent),
// every write stores, saves and then tells the listeners, also when the value is unchanged.
#pragma once

#include "engine/LineText.hpp"
#include "engine/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/scene/Event.hpp"
#include "game/progress/SettingText.hpp"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace shardsight::game {

template <class T>
class PlayerSetting {
 public:
  // A listener: no arguments; it reads Value itself when it needs the new value.
  using PlayerSettingChangedAction = engine::Callback;

  // Leaves the store alone: the key stays absent until the first write.
  PlayerSetting(std::string name, const T& defaultValue)
      : name(std::move(name)), defaultValue(ToSettingText(defaultValue)) {}
  PlayerSetting(const PlayerSetting&) = delete;
  PlayerSetting& operator=(const PlayerSetting&) = delete;

  // A stored text that does not convert, or an entry stored as a number rather than a text (a
  // hand-edited save, say), reads as the default and is reported once; the entry stays as it is
  // until the next write replaces it, and a copy of the save keeps it beyond that.
  T Value() const {
    engine::PreferenceStore& store = engine::preferences();
    T value{};
    const auto found = store.entries().find(name);
    if (found != store.entries().end() && !std::holds_alternative<std::string>(found->second)) {
      Report("is stored as the number " + std::to_string(std::get<int>(found->second)) +
             ", not as a text");
    } else {
      const std::string text = store.get_string(name, defaultValue);
      if (FromSettingText(text, value)) return value;
      Report("holds " + engine::quoted_for_line(text) + ", which is not " + SettingTextForm(value));
    }
    FromSettingText(defaultValue, value);
    return value;
  }

  void Value(const T& value) {
    engine::PreferenceStore& store = engine::preferences();
    store.set_string(name, ToSettingText(value));
    store.save();
    OnChanged.raise();
  }

  // Raised after every write; listeners read Value themselves.
  engine::Event OnChanged;

 protected:
  std::string name;
  std::string defaultValue;

 private:
  void Report(const std::string& fault) const {
    // Once for each fault, however often a frame-by-frame reader asks.
    if (reportedFault == fault) return;
    reportedFault = fault;
    const std::string copy = engine::preferences().keep_copy();
    engine::log_warning(
        "preferences", "setting \"" + name + "\" " + fault + "; using the default " + defaultValue +
                           (copy.empty() ? "" : " (the save as it was is kept as " + copy + ")"));
  }

  mutable std::optional<std::string> reportedFault;
};

}  // namespace shardsight::game
