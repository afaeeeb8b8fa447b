#pragma once
// The one place that knows where the coroutine types live: <coroutine> on current libraries,
// <experimental/coroutine> on older libc++ (the browser toolchain).

#if __has_include(<coroutine>)
#include <coroutine>
namespace Cordelo::Core::Co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace Cordelo::Core::Co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace Cordelo::Core::Co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Cordelo::Core::Co
#else
#error "This compiler's library has no coroutine support"
#endif
