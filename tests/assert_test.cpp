// VELORA_ASSERT stops a debug or sanitizer build at a broken invariant, naming where, and
// costs a release build nothing (its condition is not even evaluated).
#include <gtest/gtest.h>

#include "engine/core/assert.hpp"

namespace velora {
namespace {

TEST(Assert, AHeldInvariantPassesSilently) {
  int checked = 0;
  VELORA_ASSERT(++checked == VELORA_ASSERTS_ON);
  EXPECT_EQ(checked, VELORA_ASSERTS_ON);  // evaluated once where on, never where off
}

#if VELORA_ASSERTS_ON
TEST(AssertDeathTest, ABrokenInvariantAbortsNamingFileLineAndCondition) {
  const int pieces = 0;
  EXPECT_DEATH(VELORA_ASSERT(pieces > 0), "assert_test.cpp:[0-9]+: assertion failed: pieces > 0");
}
#endif

}  // namespace
}  // namespace velora
