// Where the windows go on a screen too small for them: moved in where they
// fit, laid out smaller where they cannot.

#include <gtest/gtest.h>

#include <cmath>

#include "deadwood/frontend/Layout.h"
#include "deadwood/frontend/ScreenFit.h"

using deadwood::frontend::fittingScale;
using deadwood::frontend::placeInside;
using deadwood::frontend::ScreenRect;

namespace {

struct PlaceRow {
  const char* name;
  ScreenRect frame, area;
  int left, top;
};

void PrintTo(const PlaceRow& row, std::ostream* os) { *os << row.name; }

class Place : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(Place, MovedTheLeastIntoTheArea) {
  const PlaceRow& row = GetParam();
  EXPECT_EQ(placeInside(row.frame, row.area), (ScreenRect{row.left, row.top, row.frame.width, row.frame.height}));
}

constexpr ScreenRect Screen{0, 0, 960, 540};
const PlaceRow PlaceRows[] = {
    {"FitsStays", {71, 97, 800, 205}, Screen, 71, 97},
    {"OutAtTheRight", {71, 97, 917, 205}, Screen, 43, 97},
    {"OutAtTheBottom", {202, 331, 394, 388}, Screen, 202, 152},
    {"AboveTheTop", {202, -30, 394, 388}, Screen, 202, 0},
    {"LargerThanTheArea", {50, 10, 1000, 600}, Screen, 0, 0},
    {"PanelAtTheTop", {71, 10, 300, 200}, {0, 32, 960, 508}, 71, 32},
    {"SecondScreen", {2800, 97, 917, 205}, {1920, 0, 1280, 1024}, 2283, 97},
};

INSTANTIATE_TEST_SUITE_P(Cases, Place, ::testing::ValuesIn(PlaceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Form1 and Form2 at 96 DPI (15 twips a pixel) with a frame of 8 × 31, on the
// layout pixels of 1366 × 768 and 1024 × 768 at 200 % less a panel, and of
// 1920 × 1080 at 200 %.
struct ScaleRow {
  const char* name;
  int clientWidth, clientHeight, availableWidth, availableHeight;
  bool fits;  // at scale 1
};

void PrintTo(const ScaleRow& row, std::ostream* os) { *os << row.name; }

class Scale : public ::testing::TestWithParam<ScaleRow> {};

TEST_P(Scale, LargestAtWhichTheFrameFits) {
  const ScaleRow& row = GetParam();
  const double scale = fittingScale(row.clientWidth, row.clientHeight, 8, 31, row.availableWidth, row.availableHeight);
  if (row.fits) {
    EXPECT_EQ(scale, 1.0);
    return;
  }
  ASSERT_LT(scale, 1.0);
  // Every size rounded to pixels still fits, and a little larger would not.
  EXPECT_LE(std::lround(row.clientWidth * scale) + 8, row.availableWidth);
  EXPECT_LE(std::lround(row.clientHeight * scale) + 31, row.availableHeight);
  const double larger = scale + 0.01;
  EXPECT_TRUE(row.clientWidth * larger + 8 > row.availableWidth || row.clientHeight * larger + 31 > row.availableHeight);
}

using deadwood::layout::Form1Window;
using deadwood::layout::Form2Window;
const ScaleRow ScaleRows[] = {
    {"Form1On1366", Form1Window.width / 15, Form1Window.height / 15, 683, 364, false},
    {"Form2On1366", Form2Window.width / 15, Form2Window.height / 15, 683, 364, false},
    {"Form1On1024", Form1Window.width / 15, Form1Window.height / 15, 512, 364, false},
    {"Form2On1024", Form2Window.width / 15, Form2Window.height / 15, 512, 364, false},
    {"Form1On1920", Form1Window.width / 15, Form1Window.height / 15, 960, 540, true},
    {"Form2On1920", Form2Window.width / 15, Form2Window.height / 15, 960, 540, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Scale, ::testing::ValuesIn(ScaleRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
