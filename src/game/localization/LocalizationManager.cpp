// The player's language and the string tables of every supported language.
#include "game/localization/LocalizationManager.hpp"

#include "engine/LineText.hpp"
#include "engine/Log.hpp"
#include "engine/platform/DeviceLanguage.hpp"
#include "engine/platform/Resources.hpp"
#include "game/localization/XMLLocalizedStringContainer.hpp"

#include <exception>
#include <stdexcept>

namespace shardsight::game {

// Keeps one table of texts per language and answers string ids from the table of the language in
// use. init has to run before GetText can return any text: it empties the tables, lets initStrings
// read the resource through XMLLocalizedStringContainer, and then picks the language code. GetText
// looks in the current language first, then in English, and otherwise returns an empty text.
// Nothing here locks, so calls from several threads would need outside ordering.
std::unique_ptr<LocalizationManager> LocalizationManager::instance;

// Each code in the list must be a name in XMLLocalizedStringNode::TextFields, or its table holds
// no texts. Each code a system language maps to must be in the list, or GetText finds no table and
// returns empty texts without a warning.
LocalizationManager::LocalizationManager()
    : languages{"en", "de", "fr", "es", "pt", "it", "ru"},
      // Slovak devices get English although the table carries Slovak texts.
      systemLanguageCodes{{"English", "en"}, {"German", "de"},     {"French", "fr"},
                          {"Spanish", "es"}, {"Portuguese", "pt"}, {"Italian", "it"},
                          {"Russian", "ru"}, {"Slovak", "en"}},
      _currentLanguage("en") {}

LocalizationManager& LocalizationManager::i() {
  if (!instance) instance = std::make_unique<LocalizationManager>();
  return *instance;
}

std::string LocalizationManager::GetApplicationSystemLanguage() {
  std::string name = engine::device_language();
  return engine::is_system_language(name) ? name : "Unknown";
}

void LocalizationManager::init(std::string_view currentLanguage) {
  localizedContent.emplace();
  reportedMissingIds.clear();
  try {
    initStrings();
  } catch (const std::exception& error) {
    // The game goes on without texts rather than without whatever starts after the tables.
    localizedContent.emplace();
    // The return below skips the language choice, so even "German" ends with English here.
    _currentLanguage = "en";
    engine::log_error(resourcePath, std::string(error.what()) + "; no texts are loaded");
    return;
  }
  // "Unknown" from GetApplicationSystemLanguage has no entry and so gives English.
  const auto code = systemLanguageCodes.find(currentLanguage);
  _currentLanguage = code != systemLanguageCodes.end() ? code->second : "en";
}

void LocalizationManager::initStrings() {
  const std::optional<std::string> bytes = engine::resources().load_text(resourcePath);
  if (!bytes) throw std::runtime_error("the string table is missing");
  const XMLLocalizedStringContainer container = XMLLocalizedStringContainer::Read(*bytes);

  // Lets initStrings work when called without init.
  if (!localizedContent) localizedContent.emplace();
  for (const std::string& code : languages) {
    Table table;
    for (const XMLLocalizedStringNode& node : container.xmlLocalizedStringNodes) {
      if (!node.id) throw std::runtime_error("a <string> element has no id attribute");
      // An entry without a text in this language is still stored, as an empty optional; GetText
      // can then tell an untranslated text from an unknown id. emplace refuses a second use of an
      // id, which makes the whole load fail.
      if (!table.emplace(*node.id, node.Text(code)).second) {
        throw std::runtime_error("the string id " + engine::quoted_for_line(*node.id) +
                                 " appears more than once");
      }
    }
    (*localizedContent)[code] = std::move(table);
  }
}

std::string LocalizationManager::GetText(std::string_view ID) {
  // Without tables the failed load has been reported already.
  if (!localizedContent) return {};
  const auto language = localizedContent->find(_currentLanguage);
  if (language == localizedContent->end()) return {};

  const auto entry = language->second.find(ID);
  if (entry == language->second.end()) {
    if (reportedMissingIds.emplace(ID).second) {
      engine::log_warning(resourcePath, "no entry for the string id \"" + std::string(ID) +
                                            "\"; its text is empty");
    }
    return {};
  }
  // A text that is present but has no characters is returned as it is; only an absent one goes on
  // to English.
  if (entry->second) return *entry->second;

  // A text not yet translated: the English one keeps the label readable.
  const auto english = localizedContent->find("en");
  if (english == localizedContent->end()) return {};
  const auto fallback = english->second.find(ID);
  return fallback != english->second.end() && fallback->second ? *fallback->second : std::string();
}

}  // namespace shardsight::game
