// The one layout both toolkits read, against what the windows must show.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "Form1Oracle.h"
#include "deadwood/frontend/Layout.h"
#include "deadwood/frontend/ResultsTable.h"

using namespace deadwood;
using namespace deadwood::testing;

namespace {

class Form1Layout : public ::testing::TestWithParam<ControlOracle> {};

TEST_P(Form1Layout, HoldsTheControlWithItsTextAndPlace) {
  const ControlOracle& row = GetParam();
  const int at = layout::controlIndex(row.name);
  ASSERT_GE(at, 0);
  const layout::Control& c = layout::Form1Controls[at];
  EXPECT_STREQ(layout::captionOf(c), row.text);
  EXPECT_EQ(c.frame == 0 ? "Form1" : "Frame" + std::to_string(c.frame), row.frame);
  EXPECT_EQ(c.left, row.left);
  EXPECT_EQ(c.top, row.top);
  EXPECT_EQ(c.width, row.width);
  EXPECT_EQ(c.height, row.height);
  const layout::Twips inForm1 = layout::placeInForm1(c);
  EXPECT_EQ(inForm1.left, frameLeft(row) + row.left);
  EXPECT_EQ(inForm1.top, frameTop(row) + row.top);
}

INSTANTIATE_TEST_SUITE_P(All, Form1Layout, ::testing::ValuesIn(Form1Oracle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form1Layout, EveryControlOnceAndNothingElse) {
  EXPECT_EQ(std::size(layout::Form1Controls), std::size(Form1Oracle));
  EXPECT_EQ(layout::controlIndex("Text14"), -1);
}

TEST(Form1Layout, TabOrderReadsTheParametersThenTheButtonsThenTheResults) {
  ASSERT_EQ(layout::TabOrder.size(), std::size(TabOracle));
  for (std::size_t i = 0; i < layout::TabOrder.size(); ++i) EXPECT_STREQ(layout::TabOrder[i], TabOracle[i]) << i;
}

TEST(Form1Layout, WindowsAtTheirPlaces) {
  EXPECT_STREQ(layout::Form1Window.caption, "Form1");
  EXPECT_EQ(layout::Form1Window.left, 1065);
  EXPECT_EQ(layout::Form1Window.top, 1455);
  EXPECT_EQ(layout::Form1Window.width, 13695);
  EXPECT_EQ(layout::Form1Window.height, 3015);
  EXPECT_STREQ(layout::Form2Window.caption, "Form2");
  EXPECT_EQ(layout::Form2Window.left, 3060);
  EXPECT_EQ(layout::Form2Window.top, 4995);
  EXPECT_EQ(layout::Form2Window.width, 5850);
  EXPECT_EQ(layout::Form2Window.height, 5760);
  EXPECT_EQ(layout::Form2RunBox.left, 120);
  EXPECT_EQ(layout::Form2RunBox.top, 120);
  EXPECT_EQ(layout::Form2RunBox.width, 495);
  EXPECT_EQ(layout::Form2RunBox.height, 375);
  EXPECT_STREQ(layout::Form2RunBox.caption, "Text1");
}

}  // namespace

// Ctrl+C in a result box with nothing selected: every result with its label,
// as the boxes stand, for a spreadsheet.
TEST(ResultsTable, LabelTabTextALineEachAsTheBoxesStand) {
  const auto text = [](deadwood::ResultBox box) { return std::string(deadwood::entry(box).name) + "!"; };
  EXPECT_EQ(deadwood::frontend::resultsTable(text, "\r\n"),
            "Углерод (тС/га) модель1\tText10!\r\n"
            "Углерод (тС/га) модель2\tText6!\r\n"
            "Число фрагментов/га модель1\tText11!\r\n"
            "Число фрагментов/га модель2\tText7!\r\n"
            "Объем валежа м3/га\tText12!\r\n"
            "Повернхость валежа (м2/га)\tText13!\r\n"
            "Число пересечений\tText9!\r\n");
}
