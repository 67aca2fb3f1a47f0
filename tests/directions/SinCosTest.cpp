#include <gtest/gtest.h>

#include "DirectionCheck.h"

namespace deadwood::testing {
namespace {

// Draws whose arguments sit on or next to a multiple of π/2, where the
// reduction must keep every digit: θ = 0, the tick of θ = π/2 (exactly 0),
// θ = the program's π (sine about 1e-15), 3π/2, and the last draw.
const std::vector<std::uint32_t> Edges = {0, 1, 1u << 22, (1u << 22) + 1, 1u << 23, (1u << 23) - 1,
                                          3u << 22, (3u << 22) + 1, (1u << 24) - 1};

struct Case {
  const char* name;
  Argument which;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SampledDraws : public ::testing::TestWithParam<Case> {};

// Every 61st draw and the edges; the exhaustive check (label "exhaustive")
// takes every draw.
TEST_P(SampledDraws, AreRoundedCorrectly) {
  EXPECT_EQ(mismatches(GetParam().which, 7, 61, Edges), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SinCos, SampledDraws,
                         ::testing::Values(Case{"Direction", Argument::Direction}, Case{"Tick", Argument::Tick}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood::testing
