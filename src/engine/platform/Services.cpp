// Application services the game asks of the platform.
#include "engine/platform/Services.hpp"

#include "engine/Log.hpp"

#include <stdexcept>
#include <utility>

namespace shardsight::engine {

// Passes the game's requests to optional back ends, and what comes from outside to the game's
// handlers. Each request tests its back end first, since calling an empty std::function throws.
// Deliveries go straight to a handler, or wait in a queue that registering a handler empties in
// order of arrival.
void Services::open_url(std::string_view url) {
  last_url_ = std::string{url};
  if (!back_ends_.open_url) {
    log_info("open url", last_url_ + " (no opener on this platform)");
  } else if (!back_ends_.open_url(last_url_)) {
    log_warning("open url", "the platform could not open " + last_url_);
  }
}

void Services::ask_for_picture() {
  if (!back_ends_.ask_for_picture) {
    log_info("picture", "this platform has no picture chooser; drop a picture on the window");
    return;
  }
  back_ends_.ask_for_picture();
}

LinkShared Services::share_link(const std::string& link, const std::string& app_link) {
  if (!back_ends_.share_link) {
    log_info("share", link + " (no way to share on this platform)");
    return LinkShared::Failed;
  }
  return back_ends_.share_link(link, app_link);
}

std::string Services::export_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The result is a place to name to the player, so a lacking back end throws instead of logging.
  if (!back_ends_.export_file) throw std::runtime_error("this platform cannot export files");
  return back_ends_.export_file(name, bytes);
}

void Services::on_picture_arrival(PictureArrivalHandler handler) {
  picture_handler_ = std::move(handler);
  // An empty handler skips the loop, so what waits stays queued for the next listener.
  while (picture_handler_ && !waiting_pictures_.empty()) {
    PictureArrival arrival = std::move(waiting_pictures_.front());
    // Taken off the queue before the handler runs, so an arrival is not handed over twice if the
    // handler throws.
    waiting_pictures_.erase(waiting_pictures_.begin());
    picture_handler_(std::move(arrival));
  }
}

void Services::on_level_link(LevelLinkHandler handler) {
  link_handler_ = std::move(handler);
  while (link_handler_ && !waiting_links_.empty()) {
    std::string link = std::move(waiting_links_.front());
    waiting_links_.erase(waiting_links_.begin());
    link_handler_(link);
  }
}

void Services::deliver_picture(PictureArrival arrival) {
  if (!picture_handler_) {
    waiting_pictures_.push_back(std::move(arrival));
    return;
  }
  picture_handler_(std::move(arrival));
  // Asked for after the handler, so the frame can show what it changed; a queued picture asks for
  // none.
  request_frame();
}

void Services::deliver_level_link(std::string link) {
  if (!link_handler_) {
    waiting_links_.push_back(std::move(link));
    return;
  }
  link_handler_(link);
  request_frame();
}

}  // namespace shardsight::engine
