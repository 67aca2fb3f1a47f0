#pragma once
// The window operations without a window: no parameter boxes (Start is given
// the options read), the result boxes keep what the estimate writes, and the
// plot view is recorded only when a picture is wanted.

#include <array>
#include <string>
#include <vector>

#include "ProgressLine.h"
#include "deadwood/Boxes.h"
#include "deadwood/Window.h"

namespace deadwood::cli {

struct PlotLine {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const PlotLine&, const PlotLine&) = default;
};

struct ColouredLine {
  PlotLine line;
  Rgb colour;
  friend bool operator==(const ColouredLine&, const ColouredLine&) = default;
};

// The lines the plot view would show, recorded as lines rather than pixels for
// the SVG picture: the drawing since the last clear.
struct RecordedPlot {
  float width = 0, height = 0;  // the scale, in plot units
  // The outline and the transect are drawn again for every piece at the same
  // place; a repeat of the element just before it is kept once.
  std::vector<PlotLine> boxes;
  std::vector<ColouredLine> colouredLines;
  std::vector<PlotLine> lines;  // foreground colour, in drawing order

  // Keeps the capacity, so the runs after the first allocate nothing.
  void clear() {
    boxes.clear();
    colouredLines.clear();
    lines.clear();
  }
};

class HeadlessWindow final : public Window {
 public:
  explicit HeadlessWindow(ProgressLine& progress) : progress_(progress) {}

  // Whether the plot operations are recorded; off, they cost nothing.
  void setRecordPlot(bool record) { recordPlot_ = record; }
  // Empties the result boxes and the picture before the next estimate.
  void reset();

  const std::string& result(ResultBox box) const { return results_[indexOf(box)]; }
  const RecordedPlot& picture() const { return picture_; }

  void setResult(ResultBox box, const std::string& text) override { results_[indexOf(box)] = text; }
  // Throws Interrupted once Ctrl-C or a termination request has come.
  void letEventsRun() override;

  void setPlotScale(float width, float height) override;
  void clearPlot() override;
  void setRunText(const std::string& text) override { progress_.run(text); }
  void showPlot() override {}
  void drawBox(float x1, float y1, float x2, float y2) override;
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) override;
  // Without a picture to record, the estimate need not draw at all.
  bool drawsPlot() const override { return recordPlot_; }
  bool showsPlot() const override { return false; }

 private:
  ProgressLine& progress_;
  std::array<std::string, ResultBoxes.size()> results_;
  bool recordPlot_ = false;
  RecordedPlot picture_;
};

}  // namespace deadwood::cli
