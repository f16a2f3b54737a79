// Fuzz target: any bytes as the string table, read into the tables of every language and asked.
#include "engine/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Resources.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/localization/LocalizedTextStyle.hpp"
#include "game/localization/XMLLocalizedStringContainer.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Feeds each fuzz input to the string table code twice: straight into the XML reader, then through
// the platform's resources, where this class answers every text request with the same bytes. The
// entry point sets the text before it initialises the manager for each language, then looks up and
// styles a few strings. The installed platform outlives a run; the text is replaced in each one.
class OneText : public shardsight::engine::Resources {
 public:
  std::string text;
  std::optional<std::string> load_text(std::string_view) override { return text; }
  shardsight::engine::FolderTemplates load_templates(std::string_view, std::size_t) override {
    return {};
  }
};

OneText& resources() {
  static OneText* installed = [] {
    auto made = std::make_unique<OneText>();
    // The raw pointer is taken before the move below gives the object to the platform, which is
    // static and so keeps it valid for later runs.
    OneText* kept = made.get();
    // Lives for the whole fuzzing run.
    static const shardsight::engine::InstalledPlatform platform(
        shardsight::engine::Platform{.resources = std::move(made)});
    shardsight::engine::set_log_sink([](shardsight::engine::LogLevel, const std::string&) {});
    return kept;
  }();
  return *installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace shardsight::game;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    // Bytes refused here still go on to the manager below, where nothing is caught: an exception
    // from there ends the run.
    XMLLocalizedStringContainer::Read(bytes);
  } catch (const std::runtime_error&) {
  }
  resources().text = std::string(bytes);
  LocalizationManager& localization = LocalizationManager::i();
  for (const char* language : {"German", "Russian"}) {
    localization.init(language);
    for (std::string_view id : {LString::LEVEL, LString::MORE_STARS, LString::LANG_ID}) {
      const std::string text = localization.GetText(id);
      StyleLocalizedText(text, CASE_TYPE::UPPER_FIRST, localization.CurrentLanguage());
      StyleLocalizedText(text, CASE_TYPE::UPPER, localization.CurrentLanguage());
    }
  }
  return 0;
}
