// Start given its parameters read (deadwood-cli, R) reads no box and no
// check, and gives what the boxes of the same numbers give, bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/deadwood.h"

namespace deadwood {
namespace {

using testing::RecordingWindow;

const std::string Stand = "\xD5,21,16,2.5\n\xCB,18,12,6\n\xD5,30,22,4\n\xC1,12,8,1.2\n\xD5,9,6,3\n";

struct SameCase {
  const char* name;
  // These texts are laid over the ones RecordingWindow starts with, so an empty map leaves its
  // defaults in place and `given` has to spell those defaults out.
  std::map<InputBox, std::string> boxes;
  EstimateParameters given;  // the same numbers
};
// googletest finds this overload by argument-dependent lookup and prints the case's name instead
// of dumping the struct's bytes.
void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }

class GivenLikeTheBoxes : public ::testing::TestWithParam<SameCase> {};

// Comparing bit patterns is stricter than == for zeros, as 0.0 and -0.0 differ here, while two
// NaNs with the same bits match.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Start runs twice on one stand with seed 17, first from the boxes and then from the parameters.
// Each call has its own state and window, so agreement cannot come from something carried over.
TEST_P(GivenLikeTheBoxes, SameNumbersAndResultsFile) {
  const SameCase& c = GetParam();
  testing::TempDir dir;
  dir.write("stand.txt", Stand);

  RecordingWindow boxes;
  for (const auto& [box, text] : c.boxes) boxes.inputs[box] = text;
  boxes.inputs[InputBox::Text4] = "stand.txt";
  boxes.check = true;
  EstimateState a;
  const StartReport fromBoxes = Start(a, boxes, StartSettings{dir.dir(), ",", 17u});
  // Read now, because the second Start works in the same folder and its results file has the same
  // name.
  const std::string boxesFile = dir.read("Carbon_stand.txt");

  RecordingWindow none;
  none.inputs.clear();  // a box read would throw
  EstimateState b;
  StartSettings settings{dir.dir(), ",", 17u};
  settings.parameters = c.given;
  const StartReport fromGiven = Start(b, none, settings);

  // ASSERT ends the test on unequal counts, since the loop below indexes both vectors by the
  // length of one.
  ASSERT_EQ(fromGiven.runs.size(), fromBoxes.runs.size());
  for (std::size_t i = 0; i < fromBoxes.runs.size(); ++i) {
    EXPECT_TRUE(sameBits(fromGiven.runs[i].carbon, fromBoxes.runs[i].carbon)) << i;
    EXPECT_TRUE(sameBits(fromGiven.runs[i].pieces, fromBoxes.runs[i].pieces)) << i;
    EXPECT_EQ(fromGiven.runs[i].drawn, fromBoxes.runs[i].drawn) << i;
  }
  EXPECT_TRUE(sameBits(fromGiven.results.carbon1, fromBoxes.results.carbon1));
  EXPECT_TRUE(sameBits(fromGiven.results.volume2, fromBoxes.results.volume2));
  EXPECT_EQ(none.results, boxes.results);
  EXPECT_EQ(dir.read("Carbon_stand.txt"), boxesFile);
  // The texts a front end read itself are its own to warn of.
  EXPECT_TRUE(fromGiven.parameterWarnings.empty());
}

// The texts and the numbers must agree after the box rules: "12,5" pairs with a length of 12, and
// both "0,45" and "0.52" are accepted whichever decimal mark they use. In KilogramsAsGiven "492"
// stays 492.0f, with no scaling down to 0.492.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenLikeTheBoxes,
    ::testing::Values(
        SameCase{"Defaults", {}, EstimateParameters{100, 0.492f, 0.361f, 0.5f, 1, "stand.txt", true}},
        SameCase{"OwnNumbers",
                 {{InputBox::Text1, "12,5"}, {InputBox::Text2, "0,45"}, {InputBox::Text3, "0.52"},
                  {InputBox::Text8, "0,47"}, {InputBox::Text5, "4"}},
                 EstimateParameters{12, 0.45f, 0.52f, 0.47f, 4, "stand.txt", true}},
        SameCase{"KilogramsAsGiven",
                 {{InputBox::Text1, "30"}, {InputBox::Text2, "492"}, {InputBox::Text5, "2"}},
                 EstimateParameters{30, 492.0f, 0.361f, 0.5f, 2, "stand.txt", true}}));

struct LimitCase {
  const char* name;
  // Spoils one value of a set that is otherwise within the limits, so the expected message can
  // come from that value alone.
  std::function<void(EstimateParameters&)> change;
  const char* message;
  bool beforeTheWindow = true;  // refused before Start touches the window
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class GivenOutsideTheLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(GivenOutsideTheLimits, IsRefusedBeforeTheDataFile) {
  EstimateParameters p{100, 0.492f, 0.361f, 0.5f, 3, "missing.txt", false};
  GetParam().change(p);
  RecordingWindow none;
  none.inputs.clear();
  EstimateState state;
  // Neither this folder nor missing.txt exists. If Start looked for the data before checking the
  // parameters, the message would be about the folder or the file and the comparison would fail.
  StartSettings settings{"/nonexistent-folder/", ",", 1u};
  settings.parameters = p;
  try {
    Start(state, none, settings);
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), GetParam().message);
  }
  // With no file name the refusal may come after the window has been used, so that case leaves the
  // calls unchecked.
  if (GetParam().beforeTheWindow) {
    EXPECT_TRUE(none.calls.empty());  // not even the plot's scale
  }
}

// NaN needs its own case because every < or > comparison with it is false, so a plain test for a
// value below zero would let it through. The fraction 50 is finite and positive, so it gets past
// those two checks and meets the upper limit of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenOutsideTheLimits,
    ::testing::Values(
        LimitCase{"ZeroLength", [](EstimateParameters& p) { p.transectLength = 0; },
                  "Параметры расчёта: длина трансекты 0 м, а нужна не меньше 1 м"},
        LimitCase{"NegativeConifer", [](EstimateParameters& p) { p.conifer = -0.5f; },
                  "Параметры расчёта: коэффициент хвойных -0.5, а нужно конечное число не меньше нуля"},
        LimitCase{"DeciduousNotANumber", [](EstimateParameters& p) { p.deciduous = std::nanf(""); },
                  "Параметры расчёта: коэффициент лиственных NAN, а нужно конечное число не меньше нуля"},
        LimitCase{"InfiniteFraction", [](EstimateParameters& p) { p.carbonFraction = HUGE_VALF; },
                  "Параметры расчёта: доля углерода INF, а нужно конечное число не меньше нуля"},
        LimitCase{"FractionAboveOne", [](EstimateParameters& p) { p.carbonFraction = 50; },
                  "Параметры расчёта: доля углерода 50, а она не бывает больше 1"},
        LimitCase{"ZeroRuns", [](EstimateParameters& p) { p.runs = 0; },
                  "Параметры расчёта: число прогонов 0, а нужно не меньше 1"},
        LimitCase{"NoFileName", [](EstimateParameters& p) { p.dataFileName.clear(); },
                  "имя файла данных не задано", false}));

// The table's own length against the length given: the message names the number, no box.
TEST(StartGivenParameters, ATableLengthOtherThanTheGivenIsNamed) {
  testing::TempDir dir;
  dir.write("plot.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;21;16;2;50\n");
  RecordingWindow none;
  none.inputs.clear();
  EstimateState state;
  StartSettings settings{dir.dir(), ",", 1u};
  settings.parameters = EstimateParameters{100, 0.492f, 0.361f, 0.5f, 3, "plot.txt", false};
  try {
    Start(state, none, settings);
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    // The file name is joined straight onto dir(), which therefore has to end with its separator.
    EXPECT_EQ(std::string(f.what()), "Файл данных " + dir.dir() +
                                         "plot.txt, строка 2: длина трансекты \"50\", а задана другая: 100 м; у "
                                         "участка одна длина трансекты");
  }
}

}  // namespace
}  // namespace deadwood
