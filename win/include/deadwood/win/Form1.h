#pragma once
// The main window on Win32: the parameters with their defaults, the result
// boxes, and the buttons Старт (Command1) and Финиш (Command2). It owns the
// estimate's state and the plot view, and offers the estimate its window
// operations. One thread: the estimate runs inside the click on Старт.

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deadwood/EstimateState.h"
#include "deadwood/Window.h"
#include "deadwood/frontend/DataFileChoice.h"
#include "deadwood/frontend/StartController.h"
#include "deadwood/win/Handles.h"
#include "deadwood/win/WindowProcedure.h"

namespace deadwood::win {

class Form2;

// Toolkit glue: its controls come from the layout, its clicks go to the Start
// controller, which tells it what to do.
class Form1 final : public deadwood::Window, private frontend::FormView {
 public:
  Form1();
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  HWND hwnd() const { return hwnd_; }
  // A control by its designer's name ("Text1", "Command1", "Frame2"...);
  // null when there is none.
  HWND control(std::string_view name) const;

  // Folder of the data and results files, with its trailing separator;
  // defaultDataDir() unless set.
  void setDataDir(std::string dir) { controller_.setDataDir(std::move(dir)); }
  const std::string& dataDir() const { return controller_.dataDir(); }
  // A fixed generator seed in place of the time of day.
  void setSeed(std::optional<std::uint32_t> seed) { controller_.setSeed(seed); }
  // What a double click on «Файл данных» asks for the data file; a file
  // dialog unless set (tests set a stand-in).
  void setFileChooser(frontend::FileChooser choose) { chooseFile_ = std::move(choose); }

  void show(int how = SW_SHOWNORMAL);
  // Laid out at the largest scale at which the window fits `work` (a
  // monitor's work area), if it does not at its size, and moved inside it.
  // At creation the work area of its monitor.
  void fitInto(const RECT& work);
  // Of the layout: 1, or less on a screen too small for the window.
  double layoutScale() const { return scale_; }
  // The message loop until the program ends; returns its exit code.
  int run();

  bool isRunning() const { return controller_.isRunning(); }
  // Финиш or the close control ended the program (a quit message is posted).
  bool hasEnded() const { return ended_; }
  // The plot view; null until the first Start creates it.
  Form2* form2() const { return form2_.get(); }
  const EstimateState& state() const { return controller_.state(); }
  // The font of every control but the frame captions.
  HFONT controlFont() const { return controlFont_.get(); }

  // Window operations.
  std::string readInput(InputBox box) override;
  bool readCheck() override;
  void setResult(ResultBox box, const std::string& text) override;
  void letEventsRun() override;
  void setPlotScale(float width, float height) override;
  void clearPlot() override;
  void setRunText(const std::string& text) override;
  void showPlot() override;
  void drawBox(float x1, float y1, float x2, float y2) override;
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) override;

 private:
  template <class W>
  friend LRESULT CALLBACK windowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void dispatch(MSG& message);
  void command(int id);
  void dropped(HDROP drop);
  // A file dropped or chosen: its full path into Text4.
  void takeDataFile(const std::wstring& path);
  std::optional<std::string> fileDialog(const std::string& folder);
  static LRESULT CALLBACK pathBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR form);
  // Ctrl+C in a result box with nothing selected copies every result with
  // its label.
  bool isResultBoxWithoutSelection(HWND window) const;
  void copyResults();
  void createControls();
  void layOut(UINT dpi);
  void dpiChanged(UINT dpi, const RECT& suggested);
  void makeFonts(UINT dpi);
  void place(UINT dpi);
  Form2& plot();

  // What the controller tells the window to do.
  Window& window() override { return *this; }
  std::string focusedControl() override;
  void focusControl(std::string_view name) override;
  void enableStart(bool enabled) override;
  void letFinishTakeFocus(bool yes) override;
  void activate() override;
  void showFailure(const std::string& title, const std::string& message) override;
  void showWarning(const std::string& title, const std::string& message) override;
  void endProgram() override;
  std::string decimalSeparator() override;

  frontend::StartController controller_{*this};
  frontend::FileChooser chooseFile_ = [this](const std::string& folder) { return fileDialog(folder); };
  HWND hwnd_ = nullptr;
  std::vector<HWND> controls_;  // in the order of the control table
  FontHandle frameFont_, controlFont_;
  std::unique_ptr<Form2> form2_;
  bool ended_ = false;
  double scale_ = 1;  // of the layout, below 1 on a screen too small for it
};

}  // namespace deadwood::win
