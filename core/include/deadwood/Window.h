#pragma once
// The window operations: the one seam between the estimate and any window.
// The estimate calls nothing else of a window; a window implements these.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace deadwood {

// Input boxes the estimate reads (all on Form1).
enum class InputBox { Text1, Text2, Text3, Text4, Text5, Text8 };

// Result boxes the estimate writes (all on Form1).
enum class ResultBox { Text6, Text7, Text9, Text10, Text11, Text12, Text13 };

struct Rgb {
  int red = 0, green = 0, blue = 0;  // 0..255
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The transect's colour.
inline constexpr Rgb TransectColour{200, 0, 0};

class Window {
 public:
  virtual ~Window() = default;

  // Texts are UTF-8. A front end without boxes (deadwood-cli, R) gives Start
  // its parameters read (StartSettings::parameters) and leaves these out:
  // Start never calls them then, and a call throws std::logic_error.
  virtual std::string readInput(InputBox box);
  virtual bool readCheck();  // Check1: write the results file
  virtual void setResult(ResultBox box, const std::string& text) = 0;
  // Runs the pending window events, then returns. May throw to abandon the
  // estimate (the program is ending); the estimate closes its files on unwinding.
  // Called at the top of the run loop before a run's first piece, then before
  // the first piece after eventInterval() has passed since the last call.
  virtual void letEventsRun() = 0;
  // Zero: before every piece (a window that counts the calls as pieces).
  virtual std::chrono::nanoseconds eventInterval() const { return std::chrono::milliseconds(1); }

  // Plot view, in plot units (metres; y grows downward).
  virtual void setPlotScale(float width, float height) = 0;
  virtual void clearPlot() = 0;
  virtual void setRunText(const std::string& text) = 0;
  // Brings what was drawn to the screen; called before every piece when
  // showsPlot() is true.
  virtual void showPlot() = 0;
  virtual void drawBox(float x1, float y1, float x2, float y2) = 0;
  // No colour: the foreground colour.
  virtual void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) = 0;
  // False when drawBox and drawLine would draw nothing (a batch run without a
  // picture): the estimate then leaves them out, and with them the end tick's
  // trigonometry (bench/README.md has what that saves). The results are the same.
  virtual bool drawsPlot() const { return true; }
  // False when showPlot does nothing (a window with no screen): the run loop
  // then leaves out its call before every piece.
  virtual bool showsPlot() const { return true; }
};

// What the run loop asks of a window, asked once a Start rather than once a
// piece: neither answer changes while a Start runs.
struct WindowUse {
  explicit WindowUse(const Window& window) : shows(window.showsPlot()), draws(window.drawsPlot()) {}
  bool shows;
  bool draws;
};

const char* name(InputBox box);
const char* name(ResultBox box);

}  // namespace deadwood
