#pragma once
// The main window: the parameters with their defaults, the result boxes, and
// the buttons Старт (Command1) and Финиш (Command2). It owns the estimate's
// state and the plot view, and offers the estimate its window operations.

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "deadwood/Boxes.h"
#include "deadwood/EstimateState.h"
#include "deadwood/Window.h"
#include "deadwood/frontend/DataFileChoice.h"
#include "deadwood/frontend/StartController.h"
#include "deadwood/ui/PlotPicture.h"

class QGroupBox;
class QLineEdit;
class QMimeData;
class QPushButton;
class QDropEvent;

namespace deadwood::ui {

class Form2;
class WrappingCheckBox;

// Toolkit glue: its widgets come from the layout, its clicks go to the Start
// controller, which tells it what to do.
class Form1 : public QWidget, public deadwood::Window, private frontend::FormView {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  // Folder of the data and results files, with its trailing separator;
  // defaultDataDir() unless set.
  void setDataDir(std::string dir) { controller_.setDataDir(std::move(dir)); }
  const std::string& dataDir() const { return controller_.dataDir(); }
  // A fixed generator seed in place of the time of day.
  void setSeed(std::optional<std::uint32_t> seed) { controller_.setSeed(seed); }
  // How the plot view draws, when it is created (the first Start).
  void setPlotDrawing(PlotPicture::Drawing drawing) { plotDrawing_ = drawing; }

  bool isRunning() const { return controller_.isRunning(); }
  // The plot view; null until the first Start creates it.
  Form2* form2() const { return form2_.get(); }
  const EstimateState& state() const { return controller_.state(); }

  // The font of the frame captions, and that of the other controls: the
  // largest size at which every label's caption fits its box.
  static QFont frameCaptionFont();
  QFont controlFont() const { return controlFont_; }
  // Of the layout: 1, or less on a screen too small for the window.
  double layoutScale() const { return scale_; }

  // The local file a drag brings, when it brings one: dropped onto the
  // window, its full path goes into Text4.
  static std::optional<QString> droppedFile(const QMimeData* mime);
  // What a double click on «Файл данных» asks for the data file; a file
  // dialog unless set (tests set a stand-in).
  void setFileChooser(frontend::FileChooser choose) { chooseFile_ = std::move(choose); }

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

 signals:
  // The program is to end: Финиш, or the window's close control.
  void finished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // A file dragged over a box goes to Text4, not into that box as text; a
  // key on Финиш the controller refuses goes nowhere; Ctrl+C in a result box
  // with nothing selected copies all results.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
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

  Form2& plot();
  QFont fittingControlFont() const;
  // Every control and the window at `scale` of their sizes in twips, the
  // fonts fitted to them.
  void layOut(double scale);
  // Laid out smaller if the window cannot fit its screen, and moved inside it.
  void fitScreen();
  // Every result with its label onto the clipboard.
  void copyResults();
  // A file dropped or chosen: its full path into Text4.
  void takeDataFile(const QString& path);
  std::optional<std::string> fileDialog(const std::string& folder);
  // Takes a drag of a local file as a copy or a link; false when refused.
  static bool acceptAsCopy(QDropEvent* event);

  frontend::StartController controller_{*this};
  frontend::FileChooser chooseFile_ = [this](const std::string& folder) { return fileDialog(folder); };
  std::unique_ptr<Form2> form2_;
  PlotPicture::Drawing plotDrawing_ = PlotPicture::Drawing::DropRepeats;
  bool placed_ = false;  // moved inside the screen at its first show
  double scale_ = 1;     // of the layout, below 1 on a screen too small for it

  std::array<QLineEdit*, InputBoxes.size()> inputs_{};    // by indexOf(InputBox)
  std::array<QLineEdit*, ResultBoxes.size()> results_{};  // by indexOf(ResultBox)
  WrappingCheckBox* check1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QFont controlFont_;
};

}  // namespace deadwood::ui
