/*
 * Checks a recycler that gets raw blocks through two function pointers, rounds small requests up
 * to a size class and keeps returned blocks for later requests of that class. The two callbacks
 * note their calls in one shared log, which the tests read beside the recycler's own counters to
 * tell fresh blocks from reused ones. Plain function pointers carry no state, so the log is a
 * global and has to be emptied before each test. Give is passed the size along with the block,
 * since the size decides where the block goes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/block_recycler.hpp"

using namespace velora;

namespace {

// What the recycler asked of the system.
struct SystemLog {
  std::vector<std::size_t> obtained;
  int released = 0;
};
SystemLog systemLog;

void* Obtain(std::size_t size) {
  systemLog.obtained.push_back(size);
  return std::malloc(size);
}
void Release(void* block) {
  ++systemLog.released;
  std::free(block);
}

class BlockRecyclerTest : public ::testing::Test {
 protected:
  void SetUp() override { systemLog = {}; }
  BlockRecycler recycler{&Obtain, &Release};
};

}  // namespace

TEST_F(BlockRecyclerTest, FreshBlocksHoldTheWholeSizeClassAndKeepTheirAlignment) {
  struct Case {
    std::size_t asked;
    std::size_t obtained;
  };
  // 17 no longer fits 16 and gets 32, and 100 gets 128; one byte above MAX_POOLED is passed on
  // without rounding.
  const Case cases[] = {{1, 16}, {16, 16}, {17, 32}, {100, 128}, {BlockRecycler::MAX_POOLED, BlockRecycler::MAX_POOLED},
                        {BlockRecycler::MAX_POOLED + 1, BlockRecycler::MAX_POOLED + 1}};
  for (const Case& c : cases) {
    systemLog = {};
    // A new recycler for each row holds no kept blocks, so Take has to ask the system.
    BlockRecycler empty(&Obtain, &Release);
    void* block = empty.Take(c.asked);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(systemLog.obtained.size(), 1u) << c.asked;
    EXPECT_EQ(systemLog.obtained[0], c.obtained) << c.asked;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % BlockRecycler::ALIGNMENT, 0u) << c.asked;
    std::memset(block, 0xab, c.obtained);  // the whole class is the caller's
    empty.Give(block, c.asked);
  }
}

TEST_F(BlockRecyclerTest, AGivenBackBlockServesAnySizeOfItsClassOnly) {
  void* block = recycler.Take(100);
  recycler.Give(block, 100);

  void* larger = recycler.Take(129);  // the next class: a 128-byte block would be overrun
  EXPECT_NE(larger, block);
  void* again = recycler.Take(65);  // same class as 100
  EXPECT_EQ(again, block);
  // The requests for 100 and 129 were fresh; the one for 65 was served from the kept block.
  EXPECT_EQ(recycler.freshCount(), 2u);
  EXPECT_EQ(recycler.reusedCount(), 1u);

  // Kept blocks are not lost: two given back, two handed out again, most recent first.
  recycler.Give(again, 65);
  void* other = recycler.Take(128);
  recycler.Give(other, 128);
  void* reused = recycler.Take(120);
  EXPECT_EQ(reused, other);
  recycler.Give(reused, 120);
  recycler.Give(larger, 129);
  EXPECT_EQ(systemLog.released, 0);
}

TEST_F(BlockRecyclerTest, BlocksTooBigToKeepGoBackToTheSystem) {
  const std::size_t big = BlockRecycler::MAX_POOLED + 1;
  recycler.Give(recycler.Take(big), big);
  EXPECT_EQ(systemLog.released, 1);
  recycler.Give(recycler.Take(big), big);
  EXPECT_EQ(systemLog.obtained.size(), 2u);
  EXPECT_EQ(recycler.reusedCount(), 0u);
  // Giving back null does nothing: the count stays at the two big blocks released above.
  recycler.Give(nullptr, 10);
  EXPECT_EQ(systemLog.released, 2);
}

TEST(BlockRecyclerLifetimeTest, ARecyclerGoingOutOfScopeGivesItsKeptBlocksBack) {
  systemLog = {};
  {
    BlockRecycler recycler{&Obtain, &Release};
    void* small = recycler.Take(16);
    void* medium = recycler.Take(1000);
    void* other = recycler.Take(1000);
    recycler.Give(small, 16);
    recycler.Give(medium, 1000);
    recycler.Give(other, 1000);
    EXPECT_EQ(systemLog.released, 0);  // kept for reuse while the recycler lives
  }
  EXPECT_EQ(systemLog.released, 3);
}
