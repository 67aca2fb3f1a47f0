// The five numbers of a call read once by the boxes' rules, named as the
// front end names them: R's arguments refused as deadwood-cli's options are.

#include <gtest/gtest.h>

#include "deadwood/Failure.h"
#include "deadwood/study/Parameters.h"

namespace deadwood::study {
namespace {

// Position ties each name to its text in the other ParameterTexts lists, and the name becomes the
// prefix of a message: a bad first text is reported as "length: ...".
const ParameterTexts RNames{"length", "conifer", "deciduous", "carbon_fraction", "runs"};
const ParameterTexts Defaults{"100", "0,492", "0,361", "0,5", "1"};

struct Refused {
  const char* name;
  ParameterTexts texts;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup. The suite below passes no name generator, so
// its tests are numbered and this is what puts the case's name beside the number.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class ReadNumbersRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(ReadNumbersRefuses, NamingTheArgument) {
  try {
    readNumbers(GetParam().texts, RNames);
    // Reached only when readNumbers returns normally. FAIL records the failure and returns without
    // throwing a Failure, so the handler below can't mistake it for a refusal.
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), GetParam().message);
  }
}

// Apart from the order case, each entry spoils a single text of an otherwise accepted set, so the
// refusal can only come from that argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumbersRefuses,
    ::testing::Values(
        Refused{"NegativeConifer", {"100", "-0.5", "0,361", "0,5", "1"},
                "conifer: \"-0.5\" меньше нуля, коэффициент не бывает отрицательным"},
        Refused{"NegativeDeciduous", {"100", "0,492", "-1", "0,5", "1"},
                "deciduous: \"-1\" меньше нуля, коэффициент не бывает отрицательным"},
        Refused{"ZeroLength", {"0", "0,492", "0,361", "0,5", "1"},
                "length: длина должна быть не меньше 1 м, задано 0"},
        Refused{"ZeroRuns", {"100", "0,492", "0,361", "0,5", "0"},
                "runs: число прогонов должно быть не меньше 1, задано 0"},
        // The boxes' order: the length's fault is told before the conifer's.
        Refused{"TheFirstInTheBoxesOrder", {"abc", "-1", "0,361", "0,5", "1"}, "length: \"abc\" не является числом"},
        Refused{"PercentCarbon", {"100", "0,492", "0,361", "50", "1"},
                "carbon_fraction: \"50\" больше 1, а доля углерода в массе древесины не бывает больше 1; похоже, "
                "это проценты: 50 % — это 0,5"}));

TEST(ReadNumbers, ReadsAsTheBoxesWithTheirWarningsInOrder) {
  const Parameters p = readNumbers({"12,5", "492", "0.361", "0,5", "2.5"}, RNames);
  // 12.5 becomes 12 and, below, 2.5 becomes 2: a half goes to the even neighbour here, where
  // rounding half up would give 13 and 3.
  EXPECT_EQ(p.length, 12);
  // A density above 1.5 is kept as typed and only warned about, not divided by 1000, whereas a
  // carbon fraction above 1 is refused.
  EXPECT_EQ(p.conifer, 492.0f);
  EXPECT_EQ(p.deciduous, 0.361f);
  EXPECT_EQ(p.carbonFraction, 0.5f);
  EXPECT_EQ(p.runs, 2);
  ASSERT_EQ(p.warnings.size(), 3u);
  EXPECT_EQ(p.warnings[0], "length: \"12,5\" округлено до целого, расчёт идёт с 12");
  EXPECT_EQ(p.warnings[1], "runs: \"2.5\" округлено до целого, расчёт идёт с 2");
  // Both rounding warnings precede this one, though conifer comes before runs among the arguments,
  // so the indices here don't follow argument order.
  EXPECT_EQ(p.warnings[2],
            "conifer: \"492\" больше 1,5 т/м³, а плотнее древесина не бывает; похоже, это кг/м³: 492 кг/м³ — это "
            "0,492 т/м³, а расчёт идёт с 492 т/м³");
}

TEST(ForStart, CarriesTheNumbersTheFileAndTheCheck) {
  const Parameters p = readNumbers(Defaults, RNames);
  const EstimateParameters e = forStart(p, "a.txt", true);
  EXPECT_EQ(e.transectLength, 100);
  EXPECT_EQ(e.conifer, 0.492f);
  EXPECT_EQ(e.deciduous, 0.361f);
  EXPECT_EQ(e.carbonFraction, 0.5f);
  EXPECT_EQ(e.runs, 1);
  EXPECT_EQ(e.dataFileName, "a.txt");
  EXPECT_TRUE(e.resultsFile);
}

}  // namespace
}  // namespace deadwood::study
