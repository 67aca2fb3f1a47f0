// Codes counted as conifer that were probably not meant so: a slip for «Л»,
// or a deciduous tree's usual field abbreviation.

#include <gtest/gtest.h>

#include "deadwood/CodeDoubts.h"

using namespace deadwood;

namespace {

struct Code {
  const char* name;
  const char* code;
  CodeDoubt doubt;
};

void PrintTo(const Code& c, std::ostream* os) { *os << c.name; }

class Doubt : public ::testing::TestWithParam<Code> {};

TEST_P(Doubt, ToldFromOtherCodes) { EXPECT_EQ(doubtAbout(GetParam().code), GetParam().doubt); }

INSTANTIATE_TEST_SUITE_P(
    Codes, Doubt,
    ::testing::Values(Code{"Deciduous", "Л", CodeDoubt::None}, Code{"Spruce", "Е", CodeDoubt::None},
                      Code{"Empty", "", CodeDoubt::None}, Code{"CapitalPair", "ЛП", CodeDoubt::None},
                      Code{"FullName", "Береза", CodeDoubt::None}, Code{"LatinL", "L", CodeDoubt::SlipForDeciduous},
                      Code{"SmallWithDot", "л.", CodeDoubt::SlipForDeciduous},
                      Code{"Birch", "Б", CodeDoubt::DeciduousName}, Code{"Aspen", "Ос", CodeDoubt::DeciduousName},
                      Code{"OakWithDot", "Д.", CodeDoubt::DeciduousName},
                      Code{"LimeWithBlank", "Лп ", CodeDoubt::DeciduousName},
                      Code{"Alder", "Ол", CodeDoubt::DeciduousName}, Code{"Willow", "Ив", CodeDoubt::DeciduousName},
                      Code{"Maple", "Кл", CodeDoubt::DeciduousName}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeWarning, NamesTheCodeItsCountAndItsFirstLine) {
  EXPECT_EQ(codeWarning({"Л", 4, 1}), "");
  EXPECT_EQ(codeWarning({"Ос", 3, 12}),
            "код породы \"Ос\" (записей: 3, первая в строке 12) — обозначение лиственной породы, но считается хвойным: "
            "лиственные — только код «Л»; чтобы считать эти записи лиственными, замените код на «Л»");
}

// With the crew's own deciduous codes the crew has said what a code means:
// only a slip for «Л», while «Л» is one of them, is still told.
TEST(CodeWarning, FollowsTheCrewsDeciduousCodes) {
  const DeciduousCodes crew{"Л", "Б"};
  EXPECT_EQ(codeWarning({"Б", 2, 3}, crew), "");
  EXPECT_EQ(codeWarning({"Д", 2, 3}, crew), "");
  EXPECT_EQ(codeWarning({"L", 2, 3}, DeciduousCodes{"Б"}), "");
  EXPECT_EQ(codeWarning({"L", 2, 3}, crew),
            "код породы \"L\" (записей: 2, первая в строке 3) похож на «Л», но считается хвойным: лиственные — "
            "только коды \"Л\", \"Б\" (--deciduous-codes)");
}

}  // namespace
