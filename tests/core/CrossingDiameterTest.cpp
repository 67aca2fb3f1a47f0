// A field table of diameters where the transect crosses each piece
// («Диаметр»): model 1 from Van Wagner's and Brown's formulas, its pieces only
// with lengths, model 2 not applicable; the refusals of such a table.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/deadwood.h"

namespace deadwood {
namespace {

using testing::RecordingWindow;

// The program's π (3.14159265358979), as model 1 uses it.
constexpr double Pi = 3.14159265358979;

struct Outcome {
  StartReport report;
  RecordingWindow window;
};

Outcome startOn(const std::string& text, std::int16_t L, HalfPi halfPi = HalfPi::Exact) {
  testing::TempDir dir;
  dir.write("plot.txt", text);
  Outcome o;
  o.window.inputs.clear();
  EstimateState state;
  StartSettings settings{dir.dir(), ",", 3u};
  settings.parameters = EstimateParameters{L, 0.492f, 0.361f, 0.5f, 2, "plot.txt", false, 1, halfPi};
  o.report = Start(state, o.window, settings);
  return o;
}

std::int64_t ulpsApart(double a, double b) {
  return std::bit_cast<std::int64_t>(a) - std::bit_cast<std::int64_t>(b);
}

const std::string Four = "Порода;Диаметр;Длина\nЛ;12.5;3\nЕ;20;4.5\nЛ;31.7;7\nЕ;8;2\n";

// π²·Σd²/(8·L) evaluated in this order: Σd² from the first piece on,
// ((π × π) × Σd²) / (8 × L). The program's sum of its per-piece shares
// ((L × π/2) × (π × (d/200)²), times 10000, over L²) rounds otherwise; the two
// agree to within the last bits of a double (here to the bit; 2 units in the
// last place allowed).
TEST(CrossingDiameter, VolumeIsVanWagnersFormulaWithExactHalfPi) {
  const Outcome o = startOn(Four, 50);
  double sum = 0;
  for (const double d : {12.5, 20.0, 31.7, 8.0}) sum = sum + d * d;
  const double vanWagner = ((Pi * Pi) * sum) / (8 * 50.0);
  EXPECT_LE(std::abs(ulpsApart(o.report.results.volume1, vanWagner)), 2) << o.report.results.volume1;
  // With the seed's 1.57 it is 1.57/(π/2) of that, and no longer the formula.
  const Outcome rough = startOn(Four, 50, HalfPi::Rough);
  EXPECT_NEAR(rough.report.results.volume1, 40.078393897681096, 1e-12);
}

// Worked out by hand, L 50: carbon π²/(8L)·Σ d²·0.5·ρ (0.361 deciduous, 0.492
// conifer as floats), surface (Brown) π²/(2L)·Σd in m per m², 100·π²·Σd/(2L)
// m²/ha; pieces (π/2)·(10000/L)·Σ 1/l = 376.49…, floored.
TEST(CrossingDiameter, CarbonSurfaceAndPiecesByHand) {
  const Outcome o = startOn(Four, 50);
  const FinalResults& r = o.report.results;
  EXPECT_NEAR(r.carbon1, 7.987712005174566, 7.987712005174566 * 1e-14);
  EXPECT_NEAR(r.surface1, 712.5854377586517, 712.5854377586517 * 1e-14);
  EXPECT_EQ(r.pieces1, 376);
  EXPECT_EQ(r.records, 4);
}

TEST(CrossingDiameter, Model2IsNotApplicableAndModel1ComesOut) {
  const Outcome o = startOn("Порода;Диаметр\nЛ;20\n", 100);
  EXPECT_EQ(o.report.model2Reason,
            "фрагменты записаны диаметром в точке пересечения (столбец \"Диаметр\"), без диаметров концов и длины, "
            "а модель 2 строит фрагменты по диаметрам концов и длине");
  const FinalResults& r = o.report.results;
  EXPECT_TRUE(std::isnan(r.carbon2));
  EXPECT_TRUE(std::isnan(r.pieces2));
  EXPECT_TRUE(o.report.runs.empty());
  // One piece of 20 cm on 100 m: π²·400/800 = π²/2; no length, no pieces.
  EXPECT_NEAR(r.volume1, 4.934802200544679, 1e-14);
  EXPECT_TRUE(std::isnan(r.pieces1));
  EXPECT_TRUE(std::isnan(o.report.model1Error.pieces));
  EXPECT_EQ(o.window.results.at(ResultBox::Text11), "");
  EXPECT_EQ(o.window.results.at(ResultBox::Text6), "");
  EXPECT_EQ(o.window.results.at(ResultBox::Text9), "1");
}

// Its share times 1 / cos 60° = 2, the pieces too.
TEST(CrossingDiameter, TiltedAsThePiecesOfEndDiameters) {
  const Outcome o = startOn("Порода;Диаметр;Длина;Наклон\nЛ;20;5;60\n", 100);
  EXPECT_NEAR(o.report.results.volume1, 9.869604401089358, 1e-13);
  EXPECT_EQ(o.report.results.pieces1, 62);  // 2·10π = 62.83…
}

// A row of end diameters in a table that has the column too is read as
// before: the plot's model 1 is the sum of both kinds of share.
TEST(CrossingDiameter, RowsOfEitherKindInOneTable) {
  const Outcome mixed = startOn("Порода;D1;D2;Длина;Диаметр\nЛ;20;20;5;\nЛ;;;5;20\n", 100);
  const Outcome ends = startOn("Порода;D1;D2;Длина\nЛ;20;20;5\n", 100);
  const Outcome crossing = startOn("Порода;Диаметр;Длина\nЛ;20;5\n", 100);
  EXPECT_NEAR(mixed.report.results.volume1, ends.report.results.volume1 + crossing.report.results.volume1, 1e-13);
  EXPECT_EQ(mixed.report.results.pieces1, 62);
}

// The slips of a plot are told from the ends and lengths it gave: the empty
// lengths of crossing diameters are no zeros that lower its median (3 here, not 2).
TEST(CrossingDiameter, LengthsNotGivenAreNoSizesOfTheSlips) {
  const Outcome o = startOn("Порода;Диаметр;Длина\nЛ;20;\nЛ;20;\nЛ;20;2\nЛ;20;3\nЛ;20;25\n", 100);
  EXPECT_TRUE(o.report.warnings.empty()) << o.report.warnings.front();
}

struct RefusalCase {
  const char* name;
  const char* table;
  const char* message;  // after "Файл данных <dir>plot.txt, "
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CrossingRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CrossingRefused, NamingLineAndValue) {
  try {
    startOn(GetParam().table, 100);
    FAIL() << "no refusal";
  } catch (const Failure& f) {
    const std::string what = f.what();
    const std::string tail = what.substr(what.find("plot.txt, ") + 10);
    EXPECT_EQ(tail, GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossingRefused,
    ::testing::Values(
        RefusalCase{"BothKinds", "Порода;D1;D2;Длина;Диаметр\nЛ;20;18;5;19\n",
                    "строка 2, запись 1, поле «диаметр»: \"19\" и D1 или D2 в одной записи: запишите либо диаметр "
                    "в точке пересечения, либо диаметры концов"},
        RefusalCase{"Negative", "Порода;Диаметр\nЛ;20\nЕ;-4\n", "строка 3, запись 2, поле «диаметр»: \"-4\" отрицателен"},
        RefusalCase{"EmptyWithoutEnds", "Порода;Диаметр;Длина\nЛ;;5\n",
                    "строка 2, запись 1, поле «диаметр»: пустое поле вместо числа"},
        RefusalCase{"NotANumber", "Порода;Диаметр\nЛ;двадцать\n",
                    "строка 2, запись 1, поле «диаметр»: \"двадцать\" не является числом"},
        RefusalCase{"ZeroLength", "Порода;Диаметр;Длина\nЛ;20;0\n",
                    "строка 2, запись 1, поле «длина»: 0 (деление на ноль)"}));

}  // namespace
}  // namespace deadwood
