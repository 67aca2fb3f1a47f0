#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "deadwood/Random.h"

namespace deadwood {
namespace {

TEST(Uniform, IsTheTopTwentyFourBitsOfTheTwister) {
  Uniform u;
  u.seed(5489);
  for (int i = 0; i < 9999; ++i) u.next();
  // The standard's check value: the 10000th output of a default-seeded mt19937 is 4123659995.
  EXPECT_EQ(u.next(), static_cast<float>(4123659995u >> 8) / 16777216.0f);
}

TEST(Uniform, SameSeedSameDrawsAndNeverOne) {
  Uniform a, b;
  a.seed(42);
  b.seed(42);
  float largest = 0;
  for (int i = 0; i < 200000; ++i) {
    const float x = a.next();
    ASSERT_EQ(x, b.next());
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
    largest = std::max(largest, x);
  }
  EXPECT_GT(largest, 0.9999f);
}

// The block generator against the standard library's word by word: seeds at
// the edges of the range and time-of-day seeds (float bit patterns), several
// million words each, so every index of many blocks is compared.
struct StreamCase {
  std::string name;
  std::uint32_t seed;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class BlockStream : public testing::TestWithParam<StreamCase> {};

TEST_P(BlockStream, IsTheStreamOfStdMt19937) {
  const std::uint32_t seed = GetParam().seed;
  std::mt19937 reference(seed);
  BlockTwister twister(seed);
  std::uint32_t block[BlockTwister::BlockSize];
  constexpr int Blocks = 5000;  // 3.1 million words
  for (int b = 0; b < Blocks; ++b) {
    twister.nextBlock(block);
    for (int i = 0; i < BlockTwister::BlockSize; ++i) {
      const std::uint32_t expected = reference();
      ASSERT_EQ(block[i], expected) << "block " << b << ", word " << i;
    }
  }
}

TEST_P(BlockStream, DrawsAreTheStandardWordsTopBits) {
  const std::uint32_t seed = GetParam().seed;
  std::mt19937 reference(seed);
  Uniform u;
  u.seed(seed);
  for (int i = 0; i < 2000000; ++i) {
    const float expected = static_cast<float>(reference() >> 8) * 0x1p-24f;
    const float got = u.next();
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << "draw " << i;
  }
}

TEST_P(BlockStream, ReseedingStartsTheStreamAgain) {
  const std::uint32_t seed = GetParam().seed;
  Uniform u;
  u.seed(seed ^ 0x5a5a5a5au);
  for (int i = 0; i < 1000; ++i) u.next();  // mid-block
  u.seed(seed);
  std::mt19937 reference(seed);
  for (int i = 0; i < 3 * BlockTwister::BlockSize; ++i)
    ASSERT_EQ(u.next(), static_cast<float>(reference() >> 8) * 0x1p-24f) << "draw " << i;
}

// Pict looks ahead in the stream; a peek must see the draw that next() gives
// later, in this block or the next, and take none: near and far skips at every
// position of several blocks, the first peek right after seeding among them.
TEST_P(BlockStream, PeekSeesTheLaterDrawAndTakesNone) {
  const std::uint32_t seed = GetParam().seed;
  std::mt19937 reference(seed);
  constexpr int Draws = 3 * BlockTwister::BlockSize + 100;
  std::vector<float> expected(Draws + BlockTwister::BlockSize);
  for (float& x : expected) x = static_cast<float>(reference() >> 8) * 0x1p-24f;
  Uniform u;
  u.seed(seed);
  for (int i = 0; i < Draws; ++i) {
    const int far = (i * 37) % BlockTwister::BlockSize;
    for (const int skip : {0, 1, 4, 5, far}) {
      const auto at = static_cast<std::size_t>(i + skip);
      ASSERT_EQ(u.peek(skip), expected[at]) << "draw " << i << ", skip " << skip;
    }
    ASSERT_EQ(u.next(), expected[static_cast<std::size_t>(i)]) << "draw " << i;
  }
}

// A peek past the block makes the next block early; a new seed must drop it.
TEST_P(BlockStream, ReseedingAfterAPeekPastTheBlockStartsAgain) {
  const std::uint32_t seed = GetParam().seed;
  Uniform u;
  u.seed(seed ^ 0x5a5a5a5au);
  for (int i = 0; i < BlockTwister::BlockSize - 3; ++i) u.next();
  u.peek(10);
  u.seed(seed);
  std::mt19937 reference(seed);
  for (int i = 0; i < 2 * BlockTwister::BlockSize; ++i)
    ASSERT_EQ(u.next(), static_cast<float>(reference() >> 8) * 0x1p-24f) << "draw " << i;
}

const StreamCase streamCases[] = {
    {"Zero", 0u},
    {"One", 1u},
    {"Default5489", 5489u},
    {"Largest", 0xffffffffu},
    {"HighBitOnly", 0x80000000u},
    {"Midnight0_5s", std::bit_cast<std::uint32_t>(0.5f)},
    {"Noon43200_25s", std::bit_cast<std::uint32_t>(43200.25f)},
    {"LateEvening86399_9s", std::bit_cast<std::uint32_t>(86399.9f)},
};

INSTANTIATE_TEST_SUITE_P(Seeds, BlockStream, testing::ValuesIn(streamCases),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(SeedFromTimeOfDay, IsTheBitsOfASecondsCountWithinADay) {
  const float seconds = std::bit_cast<float>(seedFromTimeOfDay());
  EXPECT_GE(seconds, 0.0f);
  EXPECT_LT(seconds, 86401.0f);
}

}  // namespace
}  // namespace deadwood
