#include <gtest/gtest.h>

#include "DirectionCheck.h"

namespace deadwood::testing {
namespace {

struct Case {
  const char* name;
  Argument which;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EveryDraw : public ::testing::TestWithParam<Case> {};

// The domain is finite: every one of the 2^24 draws, both functions.
TEST_P(EveryDraw, IsRoundedCorrectly) {
  EXPECT_EQ(mismatches(GetParam().which, 0, 1), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SinCos, EveryDraw,
                         ::testing::Values(Case{"Direction", Argument::Direction}, Case{"Tick", Argument::Tick}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood::testing
