// Work split into the page's tasks.
#include "engine/platform/web/WebTasks.hpp"

#include <emscripten.h>

#include <deque>
#include <utility>

namespace shardsight::engine {
namespace {

std::deque<std::function<void()>>& waiting() {
  static std::deque<std::function<void()>> work;
  return work;
}

// Posts one message; its arrival runs the oldest work waiting.
// clang-format off
EM_JS(void, web_post_task, (), {
  if (!Module.shardsightTasks) {
    Module.shardsightTasks = new MessageChannel();
    Module.shardsightTasks.port1.onmessage = () => _shardsight_run_task();
  }
  Module.shardsightTasks.port2.postMessage(0);
});
// clang-format on

}  // namespace

void run_in_own_task(std::function<void()> work) {
  waiting().push_back(std::move(work));
  web_post_task();
}

}  // namespace shardsight::engine

extern "C" EMSCRIPTEN_KEEPALIVE void shardsight_run_task() {
  auto& waiting = shardsight::engine::waiting();
  if (waiting.empty()) return;
  const std::function<void()> work = std::move(waiting.front());
  waiting.pop_front();
  work();
}
