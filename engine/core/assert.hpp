#pragma once
// VELORA_ASSERT(condition): a broken invariant, one that no input or content can cause. In
// debug and sanitizer builds a false condition logs the file, the line and the condition and
// aborts, so the test that reached it fails at the fault; in release builds it costs nothing
// and the code after it decides how to carry on.
#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(VELORA_ASSERTIONS)
#define VELORA_ASSERTS_ON 1
#define VELORA_ASSERT(condition)                                                       \
  do {                                                                                 \
    if (!(condition)) ::velora::AssertionFailed(#condition, __FILE__, __LINE__);       \
  } while (false)
#else
#define VELORA_ASSERTS_ON 0
#define VELORA_ASSERT(condition) \
  do {                           \
  } while (false)
#endif

namespace velora {

// Straight to stderr: the log may be silenced, and the process ends here.
[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace velora
