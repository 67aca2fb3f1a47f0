// Model 1's corrections for pieces that do not lie flat (a table's «Наклон»,
// the SEC) and the exact π/2, against values worked out by hand for one
// deciduous piece D1 20, D2 20, length 5 on a 100 m transect with the default
// coefficients: RepFactor 31.4, volume 1.57·π m³/ha, surface 31.4·π m²/ha,
// carbon 0.890280237665399 t C/ha, 31 pieces/ha. Model 2 is untouched.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/deadwood.h"

namespace deadwood {
namespace {

using testing::RecordingWindow;

// Runs the whole of Start on a table text written as plot.txt. Every parameter travels in the
// settings and the window's inputs are cleared, so no box supplies a value. The 7u is the same in
// each call, so two runs that differ only in table, SEC or π/2 can be compared bit for bit in
// model 2.
StartReport startOn(const std::string& text, double sec = 1, HalfPi halfPi = HalfPi::Rough) {
  testing::TempDir dir;
  dir.write("plot.txt", text);
  RecordingWindow none;
  none.inputs.clear();
  EstimateState state;
  StartSettings settings{dir.dir(), ",", 7u};
  settings.parameters = EstimateParameters{100, 0.492f, 0.361f, 0.5f, 2, "plot.txt", false, sec, halfPi};
  return Start(state, none, settings);
}

// Stricter than ==, which takes 0.0 and -0.0 as equal: here the sign of a zero counts too.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The tolerance scales with the expected value, because the hand-worked figures round in another
// order than the program. For a volume of 4.93 it allows about 4.9e-14. An expected 0 would allow
// no difference at all.
void expectRelative(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-14) << what;
}

struct Figures {
  double carbon, volume, surface, pieces;
};

// The pieces are compared exactly, unlike the shares: they are floored to whole numbers, so no
// rounding noise is left in them.
void expectModel1(const FinalResults& r, const Figures& f) {
  expectRelative(r.carbon1, f.carbon, "carbon");
  expectRelative(r.volume1, f.volume, "volume");
  expectRelative(r.surface1, f.surface, "surface");
  EXPECT_EQ(r.pieces1, f.pieces);
}

void expectSameModel2(const FinalResults& a, const FinalResults& b) {
  EXPECT_TRUE(sameBits(a.carbon2, b.carbon2));
  EXPECT_TRUE(sameBits(a.volume2, b.volume2));
  EXPECT_TRUE(sameBits(a.surface2, b.surface2));
  EXPECT_EQ(a.pieces2, b.pieces2);
}

const std::string Flat = "Порода;D1;D2;Длина\nЛ;20;20;5\nЕ;20;20;5\n";

struct TiltCase {
  const char* name;
  // Pasted as text into the row's last cell, so "" makes an empty cell rather than a zero.
  const char* degrees;
  Figures figures;  // the one piece's, times 1 / cos θ
};
void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class OnePieceTilted : public ::testing::TestWithParam<TiltCase> {};

TEST_P(OnePieceTilted, ItsSharesTimesTheSecantModel2AsFlat) {
  const TiltCase& c = GetParam();
  const StartReport tilted = startOn(std::string("Порода;D1;D2;Длина;Наклон\nЛ;20;20;5;") + c.degrees + "\n");
  // At 30° the pieces are 31.4 × 1.1547 = 36.26, floored to 36. Flooring before the secant would
  // give 31 × 1.1547 = 35.8, so 35, and this check would fail.
  expectModel1(tilted.results, c.figures);
  // Model 2 drops the pieces flat on the plot: the same runs with or without the column.
  const StartReport flat = startOn("Порода;D1;D2;Длина\nЛ;20;20;5\n");
  expectSameModel2(tilted.results, flat.results);
}

// 1 / cos 30° = 2/√3, 1 / cos 60° = 2; the pieces floored after.
INSTANTIATE_TEST_SUITE_P(
    Angles, OnePieceTilted,
    ::testing::Values(TiltCase{"Flat", "0", {0.890280237665399, 4.932300466135976, 98.6460093227195, 31}},
                      TiltCase{"Thirty", "30", {1.0280070697406443, 5.695330003695445, 113.90660007390888, 36}},
                      TiltCase{"Sixty", "60", {1.780560475330798, 9.864600932271951, 197.292018645439, 62}},
                      TiltCase{"EmptyCellIsFlat", "", {0.890280237665399, 4.932300466135976, 98.6460093227195, 31}}));

TEST(Model1Corrections, ATableWithoutTiltKeepsTheSeedsBits) {
  // The same two pieces as a file without a header, the species as the Windows-1251 bytes of Л and
  // Е. Its figures must equal those of the table whose tilt is 0, where the secant is exactly 1.
  const StartReport plain = startOn("\xCB,20,20,5\n\xC5,20,20,5\n");
  const StartReport zero = startOn("Порода;D1;D2;Длина;Наклон\nЛ;20;20;5;0\nЕ;20;20;5;0\n");
  EXPECT_TRUE(sameBits(zero.results.carbon1, plain.results.carbon1));
  EXPECT_TRUE(sameBits(zero.results.volume1, plain.results.volume1));
  EXPECT_TRUE(sameBits(zero.results.surface1, plain.results.surface1));
  EXPECT_TRUE(sameBits(zero.model1Error.carbon, plain.model1Error.carbon));
  expectSameModel2(zero.results, plain.results);
}

// The SEC multiplies the stock, not the pieces; model 2 is the same.
TEST(Model1Corrections, SecMultipliesCarbonVolumeAndSurface) {
  const StartReport one = startOn("Порода;D1;D2;Длина\nЛ;20;20;5\n");
  const StartReport sec = startOn("Порода;D1;D2;Длина\nЛ;20;20;5\n", 1.1);
  // The pieces stay at 31, the floor of 31.4. Had the SEC reached them, 31.4 × 1.1 = 34.54 would
  // give 34.
  expectModel1(sec.results, {0.9793082614319389, 5.425530512749574, 108.51061025499145, 31});
  // With a single piece the expected error is that piece's whole carbon, so it must grow by the
  // SEC as well.
  expectRelative(sec.model1Error.carbon, 0.9793082614319389, "carbon's error, one piece");
  expectSameModel2(sec.results, one.results);
}

// RepFactor 100·(π/2)/5 = 10π: volume π²/2, surface 10π², carbon π²/2·0.5·ρ.
TEST(Model1Corrections, ExactHalfPiInTheExpansion) {
  const StartReport exact = startOn("Порода;D1;D2;Длина\nЛ;20;20;5\n", 1, HalfPi::Exact);
  // The pieces cannot tell the two constants apart, since 31.4159 and 31.4 both floor to 31. The
  // other three figures can: they differ by about 5 parts in 10000, far beyond the tolerance.
  expectModel1(exact.results, {0.8907318007279601, 4.934802200544679, 98.69604401089357, 31});
  const StartReport rough = startOn("Порода;D1;D2;Длина\nЛ;20;20;5\n", 1, HalfPi::Rough);
  expectSameModel2(exact.results, rough.results);
}

struct RefusalCase {
  const char* name;
  const char* table;
  const char* message;  // after "Файл данных <dir>plot.txt, "
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TiltRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TiltRefused, NamingLineAndValue) {
  testing::TempDir dir;
  dir.write("plot.txt", GetParam().table);
  RecordingWindow window;
  // No parameters are given here, so the file name comes from the window's box, unlike in startOn.
  window.inputs[InputBox::Text4] = "plot.txt";
  EstimateState state;
  try {
    Start(state, window, StartSettings{dir.dir(), ",", 1u});
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    // The directory differs from run to run, so it is joined in here and the cases hold only the
    // rest of the message.
    EXPECT_EQ(std::string(f.what()), "Файл данных " + dir.dir() + "plot.txt, " + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiltRefused,
    ::testing::Values(
        RefusalCase{"Ninety", "Порода;D1;D2;Длина;Наклон\nЛ;20;20;5;10\nЕ;20;20;5;90\n",
                    "строка 3, запись 2, поле «наклон»: \"90\" — нужен угол от горизонтали в градусах, не меньше 0 и "
                    "меньше 90"},
        RefusalCase{"Negative", "Порода;D1;D2;Длина;Наклон\nЛ;20;20;5;-5\n",
                    "строка 2, запись 1, поле «наклон»: \"-5\" — нужен угол от горизонтали в градусах, не меньше 0 и "
                    "меньше 90"},
        RefusalCase{"NotANumber", "Порода;D1;D2;Длина;Наклон\nЛ;20;20;5;круто\n",
                    "строка 2, запись 1, поле «наклон»: \"круто\" не является числом"}));

struct SecCase {
  const char* name;
  const char* text;
  const char* message;
};
void PrintTo(const SecCase& c, std::ostream* os) { *os << c.name; }

class SecText : public ::testing::TestWithParam<SecCase> {};

TEST_P(SecText, RefusedNamingTheValue) {
  try {
    toSec(GetParam().text, "--sec");
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), GetParam().message);
  }
}

// "0,9" and "inf" are read as numbers and then fail the range check, so their message differs from
// that of "1.1x" and "", which are not numbers at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecText,
    ::testing::Values(
        SecCase{"BelowOne", "0,9",
                "--sec: \"0,9\", а нужен конечный коэффициент не меньше 1 (1 — фрагменты лежат горизонтально)"},
        SecCase{"Infinite", "inf",
                "--sec: \"inf\", а нужен конечный коэффициент не меньше 1 (1 — фрагменты лежат горизонтально)"},
        SecCase{"NotANumber", "1.1x", "--sec: \"1.1x\" не является числом"},
        SecCase{"Empty", "", "--sec: \"\" не является числом"}));

// The bound of 1 is itself accepted, and a decimal comma reads as a point. The π/2 choice is
// matched as a name, not as a number, so "1,57" with a comma names nothing.
TEST(Model1Corrections, SecTextRead) {
  EXPECT_EQ(toSec("1,1", "--sec"), 1.1);
  EXPECT_EQ(toSec("1", "--sec"), 1.0);
  EXPECT_EQ(halfPiNamed("exact"), HalfPi::Exact);
  EXPECT_EQ(halfPiNamed("1.57"), HalfPi::Rough);
  EXPECT_EQ(halfPiNamed("1,57"), std::nullopt);
}

TEST(Model1Corrections, GivenSecBelowOneIsRefusedBeforeTheFile) {
  try {
    // The 0.5 goes in as a number, past toSec, so the run must check it itself. Its message names
    // the run's parameters instead of an option.
    startOn("Порода;D1;D2;Длина\nЛ;20;20;5\n", 0.5);
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "Параметры расчёта: коэффициент наклона 0.5, а нужен конечный коэффициент не меньше 1 (1 — "
                           "фрагменты лежат горизонтально)");
  }
}

}  // namespace
}  // namespace deadwood
