#pragma once
// The one place coroutine support is included, so the web toolchain can map it to
// <experimental/coroutine>.
#if defined(__clang__) && __clang_major__ < 15 && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace velora::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace velora::coro
#else
#include <coroutine>
namespace velora::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace velora::coro
#endif
