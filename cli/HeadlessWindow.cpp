#include "HeadlessWindow.h"

namespace deadwood::cli {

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

std::size_t HeadlessWindow::index(InputBox box) {
  switch (box) {
    case InputBox::Text1: return 0;
    case InputBox::Text2: return 1;
    case InputBox::Text3: return 2;
    case InputBox::Text4: return 3;
    case InputBox::Text5: return 4;
    case InputBox::Text8: return 5;
  }
  return 0;
}

std::size_t HeadlessWindow::index(ResultBox box) {
  switch (box) {
    case ResultBox::Text6: return 0;
    case ResultBox::Text7: return 1;
    case ResultBox::Text9: return 2;
    case ResultBox::Text10: return 3;
    case ResultBox::Text11: return 4;
    case ResultBox::Text12: return 5;
    case ResultBox::Text13: return 6;
  }
  return 0;
}

}  // namespace deadwood::cli
