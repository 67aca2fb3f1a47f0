#include <gtest/gtest.h>

#include "deadwood/detail/Constants.h"
#include "deadwood/Mathem.h"
#include "deadwood/NumberFormat.h"

namespace deadwood {
namespace {

EstimateState withDefaults() {
  EstimateState st;
  st.TransectLen = 100;
  st.DensConifer = 0.492f;
  st.DensDecid = 0.361f;
  st.CarbonFrac = 0.5f;
  return st;
}

struct Share {
  const char* name;
  const char* species;
  double d1;
  std::int16_t d2;
  double len;
  const char* carbon;  // t C, the record's share, in 15 significant digits
  double pieces;  // its RepFactor
};
void PrintTo(const Share& c, std::ostream* os) { *os << c.name; }

class MathemShare : public ::testing::TestWithParam<Share> {};

TEST_P(MathemShare, AddsTheRecordsCarbonAndPieces) {
  const Share& c = GetParam();
  EstimateState st = withDefaults();
  st.Record = {c.species, c.d1, c.d2, c.len};
  Mathem(st);
  EXPECT_EQ(formatGeneral(st.Carbon1, "."), c.carbon);
  EXPECT_EQ(st.Pieces1, c.pieces);
  EXPECT_EQ(st.RepFactor, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathemShare,
    ::testing::Values(
        // The single-precision 0.361 enters widened; the double 0.361 would give 0.890280234137543.
        Share{"Deciduous", "Л", 20, 20, 5, "0.890280237665399", 31.4},
        Share{"Conifer", "Х", 20, 20, 5, "1.21334594818408", 31.4},
        Share{"LowerCaseIsConifer", "л", 20, 20, 5, "1.21334594818408", 31.4},
        Share{"SpaceBeforeIsConifer", " Л", 20, 20, 5, "1.21334594818408", 31.4},
        Share{"NoWoodButThePieceCounts", "Л", 0, 0, 5, "0", 31.4}),
    [](const auto& info) { return std::string(info.param.name); });

// Volume share ((RepFactor × (π × S)) × len) / 3 and surface share
// (RepFactor × (π × ((D1 + D2) / 200))) × len, worked out by hand in this
// order with the program's π.
struct StockShare {
  const char* name;
  std::int16_t L;
  const char* species;
  double d1;
  std::int16_t d2;
  double len;
  double volume;   // m³
  double surface;  // m²
};

void PrintTo(const StockShare& c, std::ostream* os) { *os << c.name; }

class MathemStock : public ::testing::TestWithParam<StockShare> {};

TEST_P(MathemStock, AddsTheRecordsVolumeAndSurface) {
  const StockShare& c = GetParam();
  EstimateState st = withDefaults();
  st.TransectLen = c.L;
  st.Record = {c.species, c.d1, c.d2, c.len};
  Mathem(st);
  EXPECT_EQ(st.Volume1, c.volume);
  EXPECT_EQ(st.Surface1, c.surface);
}

const StockShare stockShares[] = {
    {"DeciduousCylinder", 100, "Л", 20, 20, 5, 4.932300466135971, 98.64600932271941},
    // No density enters: the group does not matter.
    {"ConiferCylinder", 100, "Х", 20, 20, 5, 4.932300466135971, 98.64600932271941},
    {"Cone", 100, "Л", 20, 0, 4, 1.6441001553786572, 49.32300466135971},
    {"FractionalD1", 100, "Х", 24.5, 18, 6.3, 5.611519342826778, 104.81138490538936},
    {"ShortTransect", 60, "Л", 31.2, 20, 4.1, 4.9259871215393165, 75.76013515984852},
    {"NoWood", 100, "Л", 0, 0, 5, 0, 0},
    // A negative length enters twice, so both shares stay positive.
    {"NegativeLength", 100, "Л", 12.0, 8, -2.5, 1.2495161180877792, 49.323004661359704},
};

INSTANTIATE_TEST_SUITE_P(Cases, MathemStock, ::testing::ValuesIn(stockShares),
                         [](const auto& info) { return std::string(info.param.name); });

// At L 30 and length 5.9 every other grouping gives other bits: L × (1.57 / 5.9)
// for RepFactor, and for the share (RepFactor × π) × S …, RepFactor × (π × S) ×
// (5.9 × CarbonFrac × ρ), (RepFactor × 5.9) × (π × S) …, or S summed from the right.
TEST(Mathem, EvaluatesInTheWrittenOrder) {
  EstimateState st = withDefaults();
  st.TransectLen = 30;
  st.Record = {"Л", 20, 12, 5.9};
  Mathem(st);
  EXPECT_EQ(st.RepFactor, 0x1.feea4e1a08ad9p+2);  // (30 × 1.57) / 5.9
  EXPECT_EQ(st.Carbon1, 0x1.655d9897ea4e5p-3);
}

TEST(Mathem, LengthCancelsFromCarbonButNotFromPieces) {
  EstimateState a = withDefaults(), b = withDefaults();
  a.Record = {"Л", 30, 12, 2};
  b.Record = {"Л", 30, 12, 8};
  Mathem(a);
  Mathem(b);
  EXPECT_NEAR(a.Carbon1, b.Carbon1, 1e-15);
  EXPECT_EQ(a.Pieces1, 4 * b.Pieces1);
}

TEST(Mathem, TreatsAZeroD2AsACone) {
  EstimateState st = withDefaults();
  st.Record = {"Л", 20, 0, 4};
  Mathem(st);
  const double S = 0.1 * 0.1;  // (D1/200)²
  EXPECT_EQ(st.Carbon1, 39.25 * (Pi * S) * 4 * 0.5 * 0.36100000143051147 / 3);
}

TEST(Mathem, SumsOverRecords) {
  EstimateState st = withDefaults();
  st.Record = {"Л", 20, 20, 5};
  Mathem(st);
  st.Record = {"Х", 20, 20, 5};
  Mathem(st);
  EXPECT_EQ(formatGeneral(st.Carbon1, "."), "2.10362618584948");
  EXPECT_EQ(st.Pieces1, 62.8);
  EXPECT_EQ(st.Volume1, 4.932300466135971 + 4.932300466135971);
  EXPECT_EQ(st.Surface1, 98.64600932271941 + 98.64600932271941);
}

}  // namespace
}  // namespace deadwood
