// Application services the game asks of the platform: open a link, end the application, ask for
// a picture, share a level's link, export a file; and what the player hands the game from
// outside (a picture, a level link).
#pragma once

#include "engine/platform/Refusal.hpp"
#include "maker/Image.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::engine {

// Hands a link to the platform (a browser, a store app); false when it could not.
using UrlOpener = std::function<bool(const std::string& url)>;

// A picture the player handed in (a chooser's answer, a dropped file, --import): either the
// decoded picture, or one line saying why there is none and the kind of refusal it is. `name` is
// the file's name as the player knows it ("cat.jpg"), empty when there is none. Neither picture
// nor error: the player cancelled.
struct PictureArrival {
  std::optional<maker::Image> picture = {};
  std::string error = {};
  std::string name = {};
  Refusal refusal = Refusal::NotAPicture;
};

// Opens the platform's picture chooser. It returns at once; the answer comes later as an arrival
// delivered on the frame thread.
using PicturePicker = std::function<void()>;

// What sharing a link did, so the game can say it.
enum class LinkShared { Shared, Copied, Failed };
// Offers the link to the system's share sheet, else copies it to the clipboard: its web address
// (or, without one, the form an installed game opens), and that form beside it.
using LinkSharer = std::function<LinkShared(const std::string& link, const std::string& app_link)>;
// The address that links to levels open on this platform, when it has one of its own (the web
// page's), else empty.
using LinkAddress = std::function<std::string()>;

// Hands the bytes out as a file of that name (a download, or a file in a folder the player
// finds). Returns where it went, for the game to say ("/home/ana/Downloads/u1a2b3c4d5e.glb",
// or the name of a download); throws with a one-line reason when it could not.
using FileExporter =
    std::function<std::string(const std::string& name, const std::vector<std::uint8_t>& bytes)>;

using PictureArrivalHandler = std::function<void(PictureArrival arrival)>;
using LevelLinkHandler = std::function<void(const std::string& link)>;

// The platform's ways out; every one left empty is one the platform has not.
struct ServiceBackEnds {
  UrlOpener open_url = {};
  PicturePicker ask_for_picture = {};
  LinkSharer share_link = {};
  LinkAddress link_address = {};
  FileExporter export_file = {};
};

class Services {
 public:
  explicit Services(ServiceBackEnds backEnds = {}) : back_ends_(std::move(backEnds)) {}

  // Hands the link to the platform's opener; logs one line when there is none or it fails. The
  // link is remembered either way, for tests and the state dump.
  void open_url(std::string_view url);
  const std::string& last_opened_url() const { return last_url_; }

  // The run loop ends after the frame in which this was asked.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Whether the platform has a picture chooser; the game offers "+" either way (a dropped file
  // and the command line still bring pictures).
  bool can_ask_for_picture() const { return static_cast<bool>(back_ends_.ask_for_picture); }
  // Opens the chooser; logs one line and does nothing when the platform has none.
  void ask_for_picture();
  // Failed, with one line logged, when the platform has no way to share.
  LinkShared share_link(const std::string& link, const std::string& app_link);
  // Empty when the platform has no address of its own.
  std::string link_address() const {
    return back_ends_.link_address ? back_ends_.link_address() : "";
  }
  // Throws when the platform cannot export, or the export failed.
  std::string export_file(const std::string& name, const std::vector<std::uint8_t>& bytes);

  // The game listens with these (one listener each; an empty handler stops listening). What was
  // delivered while nobody listened waits, and reaches the listener as it starts listening.
  void on_picture_arrival(PictureArrivalHandler handler);
  void on_level_link(LevelLinkHandler handler);
  // Back ends deliver with these, on the frame thread and never from inside a frame callback
  // of the game: the handler runs inside the call, and a frame is asked for.
  void deliver_picture(PictureArrival arrival);
  void deliver_level_link(std::string link);

  // Something from outside changed what the game may show: the frame loop runs a frame at once,
  // even while it rests (FramePace.hpp). The loop sets what asks it.
  void request_frame() const {
    if (frame_requester_) frame_requester_();
  }
  void on_frame_request(std::function<void()> requester) {
    frame_requester_ = std::move(requester);
  }

 private:
  ServiceBackEnds back_ends_;
  std::string last_url_;
  bool quit_requested_ = false;
  PictureArrivalHandler picture_handler_;
  LevelLinkHandler link_handler_;
  std::vector<PictureArrival> waiting_pictures_;
  std::vector<std::string> waiting_links_;
  std::function<void()> frame_requester_;
};

// The services of the installed platform (Platform.hpp).
Services& services();

}  // namespace shardsight::engine
