// Test support: a packaged string table served from memory, and the log lines written meanwhile.
#pragma once

#include "engine/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Resources.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::test_support {

// Serves texts by path; a path not given is a missing resource. A test may change the texts
// while they are installed.
class FakeResources : public engine::Resources {
 public:
  explicit FakeResources(std::map<std::string, std::string, std::less<>> texts = {})
      : texts_(std::move(texts)) {}
  void set_texts(std::map<std::string, std::string, std::less<>> texts) {
    texts_ = std::move(texts);
  }
  std::optional<std::string> load_text(std::string_view path) override {
    const auto found = texts_.find(path);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
  }
  engine::FolderTemplates load_templates(std::string_view, std::size_t) override { return {}; }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

// A table whose "MORE_STARS" is `english`, and which holds the result's "WELL_DONE", which the
// game's scene reads as it starts.
inline std::string StringTableWithMoreStars(const std::string& english) {
  return "<stringresources><strings><string id=\"MORE_STARS\"><en>" + english +
         "</en></string><string id=\"WELL_DONE\"><en>Well done!</en></string></strings>"
         "</stringresources>";
}

// A table in which every language has its own text, "HELP" lacks its German one, the elements of
// "MORE_STARS" come in another order, and names the table does not know are sprinkled in.
inline constexpr std::string_view sampleStringTable = R"(<?xml version="1.0" encoding="utf-8"?>
<stringresources version="3">
  <comment>Texts of the interface</comment>
  <strings>
    <string id="YES" note="short">
      <en>Yes</en><sk>Áno</sk><es>Sí</es><pt>Sim</pt><it>Sì</it><de>Ja</de><fr>Oui</fr>
      <ru>Да</ru><chn>是</chn><chns>是的</chns><pl>Tak</pl>
    </string>
    <string id="MORE_STARS">
      <ru>Ещё [X] звёзд</ru><fr>Encore [X] étoiles</fr><de>Noch [X] Sterne</de>
      <en>[X] more stars</en><it>Altre [X] stelle</it><pt>Mais [X] estrelas</pt>
      <es>[X] estrellas más</es>
    </string>
    <string id="TAP_TO_CONTINUE">
      <en>TAP TO\nCONTINUE</en><de>ZUM WEITERSPIELEN\nTIPPEN</de><ru>НАЖМИТЕ,\nЧТОБЫ ПРОДОЛЖИТЬ</ru>
    </string>
    <string id="HELP"><en>Help</en><fr>Aide</fr></string>
  </strings>
</stringresources>
)";

// Installs a platform whose resources serve a string table (or none) and collects every log
// line until the test ends.
class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = engine::set_log_sink(
        [this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override { engine::set_log_sink(std::move(previousSink_)); }

  void InstallStringTable(std::string_view xml) {
    resources_->set_texts({{"localized_texts/LStrings", std::string(xml)}});
  }
  void InstallNoStringTable() { resources_->set_texts({}); }

  std::vector<std::string> logLines;

 private:
  static engine::Platform ServingTexts(FakeResources*& served) {
    auto resources = std::make_unique<FakeResources>();
    served = resources.get();
    return {.resources = std::move(resources)};
  }

  FakeResources* resources_ = nullptr;
  engine::LogSink previousSink_;
  const engine::InstalledPlatform platform_{ServingTexts(resources_)};
};

}  // namespace shardsight::test_support
