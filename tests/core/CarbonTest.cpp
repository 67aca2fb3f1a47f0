#include <gtest/gtest.h>

#include "deadwood/Carbon.h"
#include "deadwood/Constants.h"
#include "deadwood/Pict.h"

namespace deadwood {
namespace {

struct Stock {
  const char* name;
  int species;
  double d1m, d2m, len;
  double carbon, volume, surface;
};
void PrintTo(const Stock& c, std::ostream* os) { *os << c.name; }

class CarbonStock : public ::testing::TestWithParam<Stock> {};

TEST_P(CarbonStock, AddsTheClippedPiecesStock) {
  const Stock& c = GetParam();
  EstimateState st;
  st.DensConifer = 0.492f;
  st.DensDecid = 0.361f;
  st.CarbonFrac = 0.5f;
  st.Piece.Species = c.species;
  st.Piece.D1m = c.d1m;
  st.Piece.D2m = c.d2m;
  st.Piece.SimLen = c.len;
  Carbon(st);
  EXPECT_NEAR(st.RunCarbon, c.carbon, 5e-11);
  EXPECT_NEAR(st.RunVolume, c.volume, 5e-10);
  EXPECT_NEAR(st.RunSurface, c.surface, 5e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarbonStock,
    ::testing::Values(
        // With the single-precision 0.492; the double would give 0.0386415896.
        Stock{"Conifer", 2, 0.2, 0.2, 5, 0.0386415907, 0.157079633, 3.14159265},
        Stock{"Deciduous", 1, 0.2, 0.2, 5, 0.0283528738, 0.157079633, 3.14159265},
        Stock{"SpeciesNeverSetIsConifer", 0, 0.2, 0.2, 5, 0.0386415907, 0.157079633, 3.14159265},
        Stock{"NoLength", 2, 0.2, 0.2, 0, 0, 0, 0},
        // A cone tapering to a point: SimLen · π · (D1m/2)² / 3.
        Stock{"Cone", 2, 0.3, 0, 6, 6 * Pi * 0.0225 / 3 * 0.5 * 0.49200001358985901, 6 * Pi * 0.0225 / 3,
              Pi * 0.15 * 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Carbon, AccumulatesExactlyInWrittenOrder) {
  EstimateState st;
  st.DensConifer = 0.492f;
  st.CarbonFrac = 0.5f;
  st.Piece = {2, 0.2, 0.2, 5};
  Carbon(st);
  const double S = ((0.1 * 0.1) + (0.2 * 0.2) / 4) + (0.1 * 0.1);
  EXPECT_EQ(st.RunCarbon, Pi * S * 5 * 0.5 * static_cast<double>(0.492f) / 3);
  EXPECT_EQ(st.RunVolume, Pi * S * 5 / 3);
  EXPECT_EQ(st.RunSurface, Pi * 0.2 * 5);
}

// A piece drawn whole carries its class's stock, worked out ahead. Whatever
// changes its sizes or the coefficients must make Carbon work it out afresh.
struct StaleStock {
  const char* name;
  void (*change)(EstimateState&);
};
void PrintTo(const StaleStock& c, std::ostream* os) { *os << c.name; }

class ClassStock : public ::testing::TestWithParam<StaleStock> {};

TEST_P(ClassStock, IsLeftOutOnceItNoLongerFits) {
  EstimateState st;
  st.TransectLen = 100;
  st.DensConifer = 0.492f;
  st.CarbonFrac = 0.5f;
  // Its end 2 lies beyond x = 100, so border cuts it to 4 m.
  st.Piece = {2, 0.2, 0.1, 5, 96, 50, 101, 50};
  st.PieceWhole = true;
  st.WholeStock = {1, 2, 3};
  GetParam().change(st);

  EstimateState fresh = st;
  fresh.PieceWhole = false;
  Carbon(st);
  Carbon(fresh);
  EXPECT_EQ(st.RunCarbon, fresh.RunCarbon);
  EXPECT_EQ(st.RunVolume, fresh.RunVolume);
  EXPECT_EQ(st.RunSurface, fresh.RunSurface);
  EXPECT_LT(st.RunCarbon, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassStock,
    ::testing::Values(StaleStock{"Clipped", [](EstimateState& st) { border(st); }},
                      StaleStock{"NewCoefficients",
                                 [](EstimateState& st) {
                                   st.DensConifer = 0.4f;
                                   setClassStocks(st);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood
