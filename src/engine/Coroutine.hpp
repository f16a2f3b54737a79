// The one place that includes the coroutine header: the web toolchain's libc++ has only the
// experimental one.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace shardsight::engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace shardsight::engine::co
#else
#include <experimental/coroutine>
namespace shardsight::engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace shardsight::engine::co
#endif
