// Application services the game asks of the platform: open a link, end the application.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shardsight::engine {

class Services {
 public:
  // Returns false when the link could not be handed over.
  using UrlOpener = std::function<bool(const std::string& url)>;

  // Hands the link to the platform's opener (a browser, a store app); logs one line when there
  // is none or it fails. The link is remembered either way, for tests and the state dump.
  void open_url(std::string_view url);
  const std::string& last_opened_url() const { return last_url_; }
  void set_url_opener(UrlOpener opener) { opener_ = std::move(opener); }

  // The run loop ends after the frame in which this was asked.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  UrlOpener opener_;
  std::string last_url_;
  bool quit_requested_ = false;
};

// The services of this run.
Services& services();

}  // namespace shardsight::engine
