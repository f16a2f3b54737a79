// The player's language and the string tables of every supported language.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::game {

class LocalizationManager {
 public:
  // The packaged string table.
  static constexpr std::string_view resourcePath = "localized_texts/LStrings";

  // Fills the language list and table and chooses English; loads nothing.
  LocalizationManager();

  // The single instance, made on first use.
  static LocalizationManager& i();

  // The device's language as a value name of the platform's system-language setting
  // ("German"), or "Unknown" when the device names a language that is no such value.
  static std::string GetApplicationSystemLanguage();

  // Loads every table and chooses the language that `currentLanguage` (a system-language name)
  // maps to; English for any other name. A string table that cannot be read is logged in one
  // line and leaves no texts loaded, with English chosen.
  void init(std::string_view currentLanguage);
  // Loads the resource into the tables; throws std::runtime_error when it cannot.
  void initStrings();

  // The text of the id in the current language, as stored ("\n" escapes included). Where the
  // entry has no element for the current language, its English text; an id that is not in the
  // table gives the empty text (and one warning).
  std::string GetText(std::string_view ID);

  // The code of the language in use ("en", "de"...).
  const std::string& CurrentLanguage() const { return _currentLanguage; }

 private:
  using Table = std::map<std::string, std::optional<std::string>, std::less<>>;

  static std::unique_ptr<LocalizationManager> instance;

  std::optional<std::map<std::string, Table, std::less<>>> localizedContent;
  std::vector<std::string> languages;
  std::map<std::string, std::string, std::less<>> systemLanguageCodes;
  std::string _currentLanguage;
  // Ids already reported as missing, so that each is reported once per load.
  std::set<std::string, std::less<>> reportedMissingIds;
};

}  // namespace shardsight::game
