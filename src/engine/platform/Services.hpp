// Application services the game asks of the platform: open a link, end the application.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shardsight::engine {

// Hands a link to the platform (a browser, a store app); false when it could not.
using UrlOpener = std::function<bool(const std::string& url)>;

class Services {
 public:
  explicit Services(UrlOpener opener = {}) : opener_(std::move(opener)) {}

  // Hands the link to the platform's opener; logs one line when there is none or it fails. The
  // link is remembered either way, for tests and the state dump.
  void open_url(std::string_view url);
  const std::string& last_opened_url() const { return last_url_; }

  // The run loop ends after the frame in which this was asked.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  UrlOpener opener_;
  std::string last_url_;
  bool quit_requested_ = false;
};

// The services of the installed platform (Platform.hpp).
Services& services();

}  // namespace shardsight::engine
