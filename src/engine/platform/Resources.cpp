// Access to the installed packaged resources.
#include "engine/platform/Resources.hpp"

#include <stdexcept>

namespace shardsight::engine {
namespace {
// Holds one current set of resources, empty until install_resources() hands over ownership;
// replacing it destroys the previous set and ends references obtained from resources().
std::unique_ptr<Resources>& installed() {
  static std::unique_ptr<Resources> current;
  return current;
}
}  // namespace

Resources& resources() {
  if (!installed()) throw std::logic_error("no packaged resources are installed");
  return *installed();
}

void install_resources(std::unique_ptr<Resources> next) {
  installed() = std::move(next);
}

}  // namespace shardsight::engine
