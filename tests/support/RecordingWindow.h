#pragma once
// A window for tests: input texts and the check state are set beforehand,
// every call the estimate makes is recorded in order.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/Boxes.h"
#include "deadwood/Window.h"

namespace deadwood::testing {

struct Call {
  std::string op;    // "scale", "clear", "runText", "show", "box", "line", "events", "result"
  std::string text;  // run text; result box name "=" text
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::optional<Rgb> colour;

  explicit Call(std::string o, std::string t = {}, float ax = 0, float ay = 0, float bx = 0, float by = 0,
                std::optional<Rgb> c = std::nullopt)
      : op(std::move(o)), text(std::move(t)), x1(ax), y1(ay), x2(bx), y2(by), colour(c) {}
};

// Every input box with its text when Form1 opens.
inline std::map<InputBox, std::string> defaultInputs() {
  std::map<InputBox, std::string> inputs;
  for (const InputBoxEntry& e : InputBoxes) inputs[e.box] = e.defaultText;
  return inputs;
}

class RecordingWindow : public Window {
 public:
  std::map<InputBox, std::string> inputs = defaultInputs();
  bool check = false;
  std::map<ResultBox, std::string> results;
  std::vector<Call> calls;
  bool recordDrawing = true;  // off for long runs
  // Every piece by default, so the calls show each piece's events.
  std::chrono::nanoseconds interval{0};

  std::string readInput(InputBox box) override { return inputs.at(box); }
  bool readCheck() override { return check; }
  void setResult(ResultBox box, const std::string& text) override {
    results[box] = text;
    calls.push_back(Call{"result", std::string(name(box)) + "=" + text});
  }
  void letEventsRun() override {
    if (recordDrawing) calls.push_back(Call{"events"});
  }
  std::chrono::nanoseconds eventInterval() const override { return interval; }
  void setPlotScale(float w, float h) override { calls.push_back(Call{"scale", "", w, h}); }
  void clearPlot() override { calls.push_back(Call{"clear"}); }
  void setRunText(const std::string& t) override { calls.push_back(Call{"runText", t}); }
  void showPlot() override {
    if (recordDrawing) calls.push_back(Call{"show"});
  }
  void drawBox(float x1, float y1, float x2, float y2) override {
    if (recordDrawing) calls.push_back(Call{"box", "", x1, y1, x2, y2});
  }
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) override {
    if (recordDrawing) calls.push_back(Call{"line", "", x1, y1, x2, y2, colour});
  }
};

}  // namespace deadwood::testing
