// Application services the game asks of the platform.
#include "engine/platform/Services.hpp"

#include "engine/Log.hpp"

namespace shardsight::engine {

void Services::open_url(std::string_view url) {
  last_url_ = std::string{url};
  if (!opener_) {
    log_info("open url", last_url_ + " (no opener on this platform)");
  } else if (!opener_(last_url_)) {
    log_warning("open url", "the platform could not open " + last_url_);
  }
}

}  // namespace shardsight::engine
