#pragma once
// The coroutine library's types for the routines, as eng::co::*: the standard <coroutine>, or,
// on a C++ library that only has the Coroutines TS's <experimental/coroutine> (libc++ 13, the
// web build's), the same types from there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
