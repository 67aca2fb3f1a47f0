#pragma once
// Helpers for the window tests: filling Form1's boxes, running the same
// estimate straight on a recording window for the expected texts, and
// answering the message box a failing Start opens.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/Boxes.h"
#include "deadwood/deadwood.h"
#include "deadwood/ui/Form1.h"

namespace deadwood::testing {

// Every box, in the order of the table of the boxes.
template <typename Box, typename Table>
constexpr auto boxesOf(const Table& table) {
  std::array<Box, std::tuple_size_v<Table>> boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = table[i].box;
  return boxes;
}
inline constexpr auto AllInputs = boxesOf<InputBox>(InputBoxes);
inline constexpr auto AllResults = boxesOf<ResultBox>(ResultBoxes);

inline QLineEdit* box(const ui::Form1& form, const char* name) { return form.findChild<QLineEdit*>(name); }

inline void setInputs(ui::Form1& form, const std::map<InputBox, std::string>& inputs) {
  for (const auto& [which, text] : inputs) box(form, name(which))->setText(QString::fromStdString(text));
}

inline std::string decimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

// What Start gives on a recording window with the form's inputs and seed,
// for data files already in `dir`.
struct Direct {
  std::map<ResultBox, std::string> results;
  std::string failure;      // the Failure's message, if it failed
  std::string resultsFile;  // bytes, when written
};

inline Direct runDirect(const ui::Form1& form, const TempDir& dir, std::uint32_t seed) {
  RecordingWindow window;
  window.recordDrawing = false;
  for (InputBox which : AllInputs) window.inputs[which] = box(form, name(which))->text().toStdString();
  window.check = form.findChild<QCheckBox*>("Check1")->isChecked();
  EstimateState state;
  Direct direct;
  try {
    Start(state, window, StartSettings{dir.dir(), decimalSeparator(), seed});
  } catch (const Failure& e) {
    direct.failure = e.what();
  }
  direct.results = window.results;
  const std::string resultsName = "Carbon_" + window.inputs[InputBox::Text4];
  if (std::filesystem::exists(dir.path() / resultsName)) direct.resultsFile = dir.read(resultsName);
  return direct;
}

// The same in a folder of its own holding one data file.
inline Direct runDirect(const ui::Form1& form, const std::string& file, const std::string& bytes, std::uint32_t seed) {
  TempDir dir;
  dir.write(file, bytes);
  return runDirect(form, dir, seed);
}

// Answers the next message box that opens (modal, inside the click) and
// keeps its title and text.
class MessageBoxCatcher : public QObject {
 public:
  MessageBoxCatcher() {
    poll_.setInterval(5);
    connect(&poll_, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        title = box->windowTitle();
        text = box->text();
        if (auto* form = qobject_cast<ui::Form1*>(box->parentWidget()))
          if (auto* text6 = form->findChild<QLineEdit*>("Text6")) resultWhenShown = text6->text();
        ++seen;
        box->accept();
      }
    });
    poll_.start();
  }
  QString title, text;
  QString resultWhenShown;  // Text6 of the Form1 the box belongs to
  int seen = 0;

 private:
  QTimer poll_;
};

}  // namespace deadwood::testing
