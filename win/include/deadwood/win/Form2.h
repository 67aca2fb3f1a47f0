#pragma once
// The plot view on Win32: the square plot, the transect and the pieces of the
// current run, drawn into a bitmap of its own that the window shows, and the
// run number in its run box Text1 above the drawing.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/Window.h"
#include "deadwood/frontend/PlotList.h"
#include "deadwood/win/Handles.h"
#include "deadwood/win/WindowProcedure.h"

namespace deadwood::win {

// Renders the shared drawing list (deadwood/frontend/PlotList.h) into its
// bitmap, at most at display rate, and again at a new size.
class Form2 : private frontend::PlotSurface {
 public:
  // Created hidden; `font` is Form1's (Form1 keeps it alive), the run box's
  // made smaller from it where need be.
  explicit Form2(HFONT font);
  ~Form2();
  Form2(const Form2&) = delete;
  Form2& operator=(const Form2&) = delete;

  HWND hwnd() const { return hwnd_; }
  HWND runBox() const { return runBox_; }

  void setPlotScale(float width, float height);
  void clearPlot();
  void setRunText(const std::string& text);
  void showPlot();
  void drawBox(float x1, float y1, float x2, float y2);
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour);

  // The drawing as it stands, without the run box.
  COLORREF pixel(int x, int y);
  SIZE pictureSize() const { return size_; }
  COLORREF background() const { return background_; }
  COLORREF foreground() const { return foreground_; }
  void setFont(HFONT font);
  // Called when the user closes the window (it is only hidden).
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  // Made smaller if the window does not fit `work` (a monitor's work area)
  // at its size, and moved inside it. At creation the work area of its monitor.
  void fitInto(const RECT& work);

 private:
  template <class W>
  friend LRESULT CALLBACK windowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint();
  void print(HDC dc);
  void resizePicture();
  void placeRunBox();
  void dpiChanged(const RECT& suggested);
  void fold() override;
  void render(const frontend::PlotOp& op);
  void renderPending();
  void fillBackground();
  void changed();

  HWND hwnd_ = nullptr;
  HWND runBox_ = nullptr;
  COLORREF background_, foreground_;
  frontend::PlotList list_;

  MemoryDc dc_;
  BitmapHandle bitmap_;
  HGDIOBJ firstBitmap_ = nullptr;  // the memory DC's own, put back before ours goes
  SIZE size_{0, 0};
  // The picture folded when the list was full; drawn under the list's operations.
  BitmapHandle base_;
  SIZE baseSize_{0, 0};
  bool framePending_ = false;
  double scale_ = 1;  // below 1 on a screen too small for the window
  std::function<void()> onClose_;
  HFONT controlFont_ = nullptr;  // Form1's
  FontHandle runBoxFont_;       // it, or smaller for the run box
  PenHandle pen_;  // the last colour's
  COLORREF penColour_ = 0;
};

}  // namespace deadwood::win
