#include "HeadlessWindow.h"

#include "Interrupt.h"

namespace deadwood::cli {

void HeadlessWindow::letEventsRun() {
  if (interruptSignal() != 0) throw Interrupted{};
}

void HeadlessWindow::reset() {
  for (auto& text : results_) text.clear();
  picture_.clear();
  picture_.width = picture_.height = 0;
}

void HeadlessWindow::setPlotScale(float width, float height) {
  picture_.width = width;
  picture_.height = height;
}

void HeadlessWindow::clearPlot() { picture_.clear(); }

void HeadlessWindow::drawBox(float x1, float y1, float x2, float y2) {
  if (!recordPlot_) return;
  const PlotLine box{x1, y1, x2, y2};
  if (picture_.boxes.empty() || !(picture_.boxes.back() == box)) picture_.boxes.push_back(box);
}

void HeadlessWindow::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  if (!recordPlot_) return;
  if (!colour) {
    picture_.lines.push_back(PlotLine{x1, y1, x2, y2});
    return;
  }
  const ColouredLine line{{x1, y1, x2, y2}, *colour};
  if (picture_.colouredLines.empty() || !(picture_.colouredLines.back() == line))
    picture_.colouredLines.push_back(line);
}

}  // namespace deadwood::cli
