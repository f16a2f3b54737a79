// The QR code of a link, made by libqrencode (Debian's on the desktop; compiled from its Debian
// source for the browser, web/Dependencies.cmake).
#include "game/own/LinkCode.hpp"

#include <qrencode.h>

#include <memory>
#include <string>

namespace shardsight::game {
namespace {

constexpr int kQuietModules = 4;
const engine::Color kDark{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kLight{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::optional<engine::Image> link_code(std::string_view link) {
  const std::string text(link);
  const std::unique_ptr<QRcode, void (*)(QRcode*)> code{
      QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), QRcode_free};
  if (!code) return std::nullopt;
  const int modules = code->width + 2 * kQuietModules;
  engine::Image picture(modules, modules);
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      const int mx = x - kQuietModules, my = y - kQuietModules;
      const bool inside = mx >= 0 && my >= 0 && mx < code->width && my < code->width;
      picture.set(x, y, inside && (code->data[my * code->width + mx] & 1) ? kDark : kLight);
    }
  }
  return picture;
}

}  // namespace shardsight::game
