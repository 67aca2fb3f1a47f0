// The drawing list both Form2s render: repeats dropped, the scale kept with
// each operation, and the fold into the surface's picture at the limit.

#include <gtest/gtest.h>

#include <vector>

#include "deadwood/frontend/PlotList.h"

using namespace deadwood;
using deadwood::frontend::PlotList;
using deadwood::frontend::PlotOp;
using deadwood::frontend::PlotSurface;

namespace {

// Renders by copying: `picture` is every operation drawn so far, in order.
struct Surface : PlotSurface {
  PlotList* list = nullptr;
  std::vector<PlotOp> picture;
  int folds = 0;
  void render() {
    if (list->restartPending()) picture.clear();
    for (std::size_t i = list->rendered(); i < list->ops().size(); ++i) picture.push_back(list->ops()[i]);
    list->markRendered();
  }
  void fold() override {
    render();
    ++folds;
  }
};

// The run loop's pattern: outline and transect before every piece, then the
// piece's tick and line.
void piece(PlotList& list, float x) {
  list.drawBox(0, 0, 100, 100);
  list.drawLine(50, 0, 50, 100, TransectColour);
  list.drawLine(x, 10, x + 1, 11, std::nullopt);
  list.drawLine(x, 10, x + 5, 30, std::nullopt);
}

TEST(PlotList, RepeatedOutlineAndTransectKeptOnceBeforeTheLastPiece) {
  Surface surface;
  PlotList list(surface, 102, 102);
  surface.list = &list;
  for (int i = 0; i < 3; ++i) piece(list, 10.0f * i);
  ASSERT_EQ(list.keptOperations(), 2u + 2 * 3);
  // The pieces in their order, the outline and transect before the last.
  EXPECT_FLOAT_EQ(list.ops()[0].x1, 0);
  EXPECT_FLOAT_EQ(list.ops()[2].x1, 10);
  EXPECT_TRUE(list.ops()[4].box);
  EXPECT_TRUE(list.ops()[4].inForeground());
  EXPECT_EQ(list.ops()[5].rgb(), TransectColour);
  EXPECT_FALSE(list.ops()[5].inForeground());
  EXPECT_FLOAT_EQ(list.ops()[6].x1, 20);
  EXPECT_TRUE(list.ops()[7].inForeground());
}

// A window painted between a run's clear and its first piece shows the run
// before, and so does one drawn again at a new size then.
TEST(PlotList, ClearTakesEffectAtTheNextOperation) {
  Surface surface;
  PlotList list(surface, 102, 102);
  surface.list = &list;
  piece(list, 1);
  surface.render();
  const std::vector<PlotOp> lastRun = surface.picture;
  list.clear();
  list.clear();
  EXPECT_FALSE(list.pending());
  EXPECT_FALSE(list.restartPending());
  surface.render();
  EXPECT_EQ(surface.picture, lastRun);
  surface.picture.clear();
  list.renderAllAgain();
  surface.render();
  EXPECT_EQ(surface.picture, lastRun);

  list.drawBox(0, 0, 100, 100);
  EXPECT_TRUE(list.restartPending());
  ASSERT_EQ(list.keptOperations(), 1u);
  surface.render();
  ASSERT_EQ(surface.picture.size(), 1u);
  EXPECT_TRUE(surface.picture[0].box);
  EXPECT_FALSE(list.restartPending());
  // A clear and nothing drawn since is no fold either.
  list.setKeptLimit(1);
  list.clear();
  list.drawLine(1, 2, 3, 4, std::nullopt);
  EXPECT_EQ(surface.folds, 0);
}

TEST(PlotList, EveryOperationDropsNothing) {
  Surface surface;
  PlotList list(surface, 102, 102, PlotList::Drawing::EveryOperation);
  for (int i = 0; i < 3; ++i) piece(list, 10.0f * i);
  EXPECT_EQ(list.keptOperations(), 12u);
}

TEST(PlotList, ARepeatOfARenderedOperationLeavesTheRestPending) {
  Surface surface;
  PlotList list(surface, 102, 102);
  surface.list = &list;
  piece(list, 1);
  surface.render();
  EXPECT_FALSE(list.pending());
  piece(list, 2);
  // Outline and transect moved behind the new piece: all four are to draw.
  EXPECT_EQ(list.rendered(), 2u);
  EXPECT_EQ(list.keptOperations(), 6u);
  surface.render();
  EXPECT_EQ(surface.picture.size(), 8u);
}

TEST(PlotList, EachOperationKeepsTheScaleItWasDrawnIn) {
  Surface surface;
  PlotList list(surface, 10, 40);
  list.drawLine(5, 0, 5, 40, std::nullopt);
  list.setScale(20, 20);
  list.drawLine(5, 0, 5, 40, std::nullopt);  // not a repeat: another scale
  ASSERT_EQ(list.keptOperations(), 2u);
  const auto first = toPixels(list.ops()[0], 300, 200);
  EXPECT_DOUBLE_EQ(first.x1, 150);
  EXPECT_DOUBLE_EQ(first.y2, 200);
  const auto second = toPixels(list.ops()[1], 300, 200);
  EXPECT_DOUBLE_EQ(second.x1, 75);
  EXPECT_DOUBLE_EQ(second.y2, 400);
}

TEST(PlotList, PixelsFromTheSinglePrecisionCoordinatesWidenedThenDivided) {
  Surface surface;
  PlotList list(surface, 102, 102);
  list.drawLine(0.1f, 0, 0, 0, std::nullopt);
  const double expected = double(0.1f) / double(102.0f) * 391;
  EXPECT_EQ(toPixels(list.ops()[0], 391, 384).x1, expected);
  list.setScale(0, 0);
  list.drawLine(1, 1, 2, 2, std::nullopt);
  EXPECT_FALSE(toPixels(list.ops()[1], 391, 384).finite());
}

TEST(PlotList, PastTheLimitTheSurfaceFoldsAndTheListStartsAgain) {
  Surface surface;
  PlotList list(surface, 102, 102, PlotList::Drawing::EveryOperation);
  surface.list = &list;
  list.setKeptLimit(5);
  for (int i = 0; i < 5; ++i) list.drawLine(float(i), 0, 0, 0, std::nullopt);
  EXPECT_EQ(surface.folds, 0);
  list.drawLine(5, 0, 0, 0, std::nullopt);
  EXPECT_EQ(surface.folds, 1);
  EXPECT_EQ(surface.picture.size(), 5u);  // all five were in the picture when it was folded
  EXPECT_EQ(list.keptOperations(), 1u);
  EXPECT_TRUE(list.pending());
}

TEST(PlotList, ClearForgetsEverything) {
  Surface surface;
  PlotList list(surface, 102, 102);
  piece(list, 1);
  list.clear();
  list.drawLine(1, 2, 3, 4, std::nullopt);
  EXPECT_EQ(list.keptOperations(), 1u);
  EXPECT_EQ(list.rendered(), 0u);
}

}  // namespace
