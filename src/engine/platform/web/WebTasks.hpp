// Work split into the page's tasks: each call runs in a task of its own, after what the page has
// waiting (input, a paint), so that a long start never holds the page's thread for long.
//
// Platform: the web build (emscripten). A message to a channel of the page's own starts each
// task (a timeout would wait at least a few milliseconds each time). Depends on EM_JS.
#pragma once

#include <functional>

namespace shardsight::engine {

// Runs `work` in a task of its own, after every one asked for before; what it throws is its own.
void run_in_own_task(std::function<void()> work);

}  // namespace shardsight::engine
