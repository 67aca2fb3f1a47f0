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

// A look-alike of each of the crew's codes, by case, Latin letters that look
// Cyrillic, blanks and dots; the option named as the front end names it.
struct LookAlike {
  const char* name;
  const char* code;
  DeciduousCodes deciduous;
  const char* like;  // the code it looks like; null: none
};

void PrintTo(const LookAlike& c, std::ostream* os) { *os << c.name; }

class CrewLookAlike : public ::testing::TestWithParam<LookAlike> {};

TEST_P(CrewLookAlike, IsToldOfTheCodeItLooksLike) {
  const LookAlike& c = GetParam();
  const std::string* like = lookAlikeOf(c.code, c.deciduous);
  if (!c.like) {
    EXPECT_EQ(like, nullptr) << *like;
    EXPECT_EQ(codeWarning({c.code, 1, 2}, c.deciduous), "");
    return;
  }
  ASSERT_NE(like, nullptr);
  EXPECT_EQ(*like, c.like);
}

const DeciduousCodes BirchAspen{"Б", "Ос"};

INSTANTIATE_TEST_SUITE_P(
    Codes, CrewLookAlike,
    ::testing::Values(LookAlike{"SmallLetter", "б", BirchAspen, "Б"}, LookAlike{"LatinLetters", "Oc", BirchAspen, "Ос"},
                      LookAlike{"LatinCapitals", "OC", BirchAspen, "Ос"}, LookAlike{"CapitalPair", "ОС", BirchAspen, "Ос"},
                      LookAlike{"TrailingDot", "Ос.", BirchAspen, "Ос"}, LookAlike{"TrailingBlank", "Б ", BirchAspen, "Б"},
                      LookAlike{"NoBreakSpace", "Б\xC2\xA0", BirchAspen, "Б"},
                      LookAlike{"SmallLForL", "л", defaultDeciduousCodes(), "Л"},
                      LookAlike{"LatinLForL", "l", DeciduousCodes{"Б", "Л"}, "Л"},
                      LookAlike{"CodeItself", "Б", BirchAspen, nullptr},
                      LookAlike{"OtherCode", "Е", BirchAspen, nullptr},
                      LookAlike{"LatinBIsNotB", "B", BirchAspen, nullptr},  // it looks like В
                      LookAlike{"LNotGiven", "л", BirchAspen, nullptr},
                      LookAlike{"OnlyDots", ".", BirchAspen, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeWarning, NamesTheCrewsCodeTheLookAlikeIsLikeAndTheOption) {
  EXPECT_EQ(codeWarning({"Oc", 2, 3}, BirchAspen),
            "код породы \"Oc\" (записей: 2, первая в строке 3) похож на «Ос», но считается хвойным: лиственные — "
            "только коды \"Б\", \"Ос\" (--deciduous-codes)");
  EXPECT_EQ(codeWarning({"б", 1, 7}, DeciduousCodes{"Б"}, "deciduous_codes"),
            "код породы \"б\" (записей: 1, первая в строке 7) похож на «Б», но считается хвойным: лиственные — "
            "только код \"Б\" (deciduous_codes)");
}

// Told once: a look-alike with a blank is not a note as well.
TEST(NoteWarning, LeavesALookAlikeToItsOwnWarning) {
  EXPECT_EQ(noteWarning({"Ос .", 1, 4}, BirchAspen), "");
  EXPECT_EQ(noteWarning({"Ос гниль", 1, 4}, BirchAspen),
            "строка 4: код породы \"Ос гниль\" похоже на примечание (пробел, скобка или больше трёх букв), считается "
            "хвойным (записей: 1)");
}

}  // namespace
