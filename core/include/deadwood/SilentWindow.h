#pragma once
// A window that shows nothing: for a Start whose parameters come as a record
// (StartSettings::parameters) and whose results are read from its report, as
// the study library's replicates and the R package's threads run it.

#include "deadwood/Window.h"

namespace deadwood {

class SilentWindow : public Window {
 public:
  void setResult(ResultBox, const std::string&) override {}
  void letEventsRun() override {}
  void setPlotScale(float, float) override {}
  void clearPlot() override {}
  void setRunText(const std::string&) override {}
  void showPlot() override {}
  void drawBox(float, float, float, float) override {}
  void drawLine(float, float, float, float, std::optional<Rgb>) override {}
  bool drawsPlot() const override { return false; }
  bool showsPlot() const override { return false; }
};

}  // namespace deadwood
