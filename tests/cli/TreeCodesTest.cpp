#include <gtest/gtest.h>

#include "TreeCodes.h"

namespace deadwood::cli {
namespace {

struct Code {
  const char* name;
  std::string code;
  bool slip;
};

void PrintTo(const Code& c, std::ostream* os) { *os << c.name; }

class SlipForDeciduous : public ::testing::TestWithParam<Code> {};

TEST_P(SlipForDeciduous, IsToldFromOtherCodes) { EXPECT_EQ(looksLikeDeciduousSlip(GetParam().code), GetParam().slip); }

INSTANTIATE_TEST_SUITE_P(
    Codes, SlipForDeciduous,
    ::testing::Values(Code{"Deciduous", "Л", false}, Code{"Conifer", "Х", false}, Code{"Empty", "", false},
                      Code{"TwoLetters", "ЛП", false}, Code{"LatinPair", "LL", false}, Code{"Dot", ".", false},
                      Code{"LatinCapital", "L", true}, Code{"LatinSmall", "l", true}, Code{"CyrillicSmall", "л", true},
                      Code{"TrailingBlank", "Л ", true}, Code{"LeadingTab", "\tЛ", true}, Code{"WithDot", "Л.", true},
                      Code{"NoBreakSpace", "Л\xC2\xA0", true}, Code{"SmallWithDot", "л.", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeciesLine, ListsTheFirstTwentyCodes) {
  std::vector<SpeciesTally> many;
  for (int i = 0; i < 23; ++i) many.push_back({std::to_string(i), 1, i + 1});
  many.push_back({"Л", 4, 30});
  const std::string line = speciesLine(many);
  EXPECT_TRUE(line.starts_with("Породы: лиственные 4, хвойные 23; коды: \"0\" 1, \"1\" 1,")) << line;
  EXPECT_TRUE(line.ends_with(", \"19\" 1 и ещё 4")) << line;
}

}  // namespace
}  // namespace deadwood::cli
