#include "deadwood/ui/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <climits>
#include <new>

#include "ShowText.h"
#include "WrappingCheckBox.h"
#include "deadwood/Boxes.h"
#include "deadwood/deadwood.h"
#include "deadwood/ui/Form2.h"
#include "deadwood/ui/ScreenPlacement.h"
#include "deadwood/ui/Twips.h"

namespace deadwood::ui {
namespace {

// Thrown out of letEventsRun when the program is to end mid-run; the estimate
// closes its files on the way out.
struct FinishRequest {};

enum class Kind { Frame, Label, Text, Check, Button };

struct Control {
  const char* name;
  Kind kind;
  // Null for what the table of the boxes holds: an input box's text at
  // start-up, an empty result box, and the caption of a result box's label
  // (LabelN labels TextN).
  const char* caption;
  int left, top, width, height;  // twips, inside the frame when there is one
  int frame;                     // 0 the window, else Frame1 or Frame2
};

// In creation order; the tab order is TabOrder.
constexpr Control Controls[] = {
    {"Frame1", Kind::Frame, "Параметры", 120, 120, 5775, 2775, 0},
    {"Label1", Kind::Label, "Длина трансекты", 240, 480, 1695, 255, 1},
    {"Text1", Kind::Text, nullptr, 2280, 360, 735, 375, 1},
    {"Label2", Kind::Label, "коэффициент пересчета объема в массу для хвойного сухостоя", 240, 720, 2055, 615, 1},
    {"Text2", Kind::Text, nullptr, 2280, 840, 735, 375, 1},
    {"Label3", Kind::Label, "коэффициент пересчета объема в массу для лиственного сухостоя", 240, 1440, 1935, 855, 1},
    {"Text3", Kind::Text, nullptr, 2280, 1560, 735, 375, 1},
    {"Label4", Kind::Label, "Файл данных:", 720, 2280, 1575, 255, 1},
    {"Text4", Kind::Text, nullptr, 2640, 2160, 3015, 375, 1},
    {"Check1", Kind::Check, "Выводить в файл", 4080, 240, 1335, 495, 1},
    {"Label5", Kind::Label, "Количество прогонов", 3360, 720, 1215, 375, 1},
    {"Text5", Kind::Text, nullptr, 5040, 840, 615, 375, 1},
    {"Label8", Kind::Label, "коэффициент пересчета массы древесины в массу углерода", 3360, 1200, 1575, 855, 1},
    {"Text8", Kind::Text, nullptr, 5040, 1440, 615, 375, 1},
    {"Frame2", Kind::Frame, "Результаты", 6000, 120, 6735, 2775, 0},
    {"Label10", Kind::Label, nullptr, 120, 480, 1335, 375, 2},
    {"Text10", Kind::Text, nullptr, 1560, 360, 1815, 375, 2},
    {"Label6", Kind::Label, nullptr, 120, 840, 1335, 375, 2},
    {"Text6", Kind::Text, nullptr, 1560, 840, 1815, 405, 2},
    {"Label11", Kind::Label, nullptr, 120, 1320, 1695, 495, 2},
    {"Text11", Kind::Text, nullptr, 2280, 1320, 1095, 375, 2},
    {"Label7", Kind::Label, nullptr, 120, 1800, 1695, 495, 2},
    {"Text7", Kind::Text, nullptr, 2280, 1800, 1095, 375, 2},
    {"Label12", Kind::Label, nullptr, 3720, 360, 1095, 375, 2},
    {"Text12", Kind::Text, nullptr, 5040, 360, 1575, 375, 2},
    {"Label13", Kind::Label, nullptr, 3720, 840, 1215, 375, 2},
    {"Text13", Kind::Text, nullptr, 5040, 840, 1575, 375, 2},
    {"Label9", Kind::Label, nullptr, 3720, 1440, 1215, 375, 2},
    {"Text9", Kind::Text, nullptr, 5040, 1440, 735, 375, 2},
    {"Command1", Kind::Button, "Старт", 12840, 240, 735, 1095, 0},
    {"Command2", Kind::Button, "Финиш", 12840, 1680, 735, 1095, 0},
};

// As the boxes stand: the parameters top to bottom, the left column then the
// right, the data file and the check box, the buttons, then the results in
// the same way.
constexpr const char* TabOrder[] = {"Text1",    "Text2",    "Text3",  "Text5",  "Text8",  "Text4",
                                    "Check1",   "Command1", "Command2", "Text10", "Text6", "Text11",
                                    "Text7",    "Text12",   "Text13", "Text9"};

// The caption of a control from the table of the boxes (Control::caption).
const char* boxCaption(const Control& c) {
  if (c.kind == Kind::Label) return findResultBox(std::string("Text") + (c.name + 5))->caption;
  if (const InputBoxEntry* input = findInputBox(c.name)) return input->defaultText;
  return "";
}

constexpr int LabelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Whether a caption, wrapped at word boundaries, fits a box.
bool fits(const QFontMetrics& metrics, const QString& caption, QSize box, int flags) {
  const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), INT_MAX / 2), flags, caption);
  return needed.width() <= box.width() && needed.height() <= box.height();
}

}  // namespace

QFont Form1::frameCaptionFont() {
  const QString wanted = QStringLiteral("MS Sans Serif");
  QFont font;
  if (QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)) {
    font.setFamily(wanted);
  } else {
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPointSizeF(9.75);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(true);
  return font;
}

Form1::Form1(QWidget* parent) : QWidget(parent), dataDir_(defaultDataDir()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  placeAtTwips(*this, 1065, 1455, 13695, 3015);
  setAcceptDrops(true);

  QGroupBox* frames[3] = {nullptr, nullptr, nullptr};  // by number; 0 the window
  int frameCount = 0;
  for (const Control& c : Controls) {
    QWidget* owner = c.frame ? static_cast<QWidget*>(frames[c.frame]) : this;
    const QString caption = QString::fromUtf8(c.caption ? c.caption : boxCaption(c));
    QWidget* widget = nullptr;
    switch (c.kind) {
      case Kind::Frame: {
        auto* frame = new QGroupBox(caption, owner);
        frame->setFont(frameCaptionFont());
        frames[++frameCount] = frame;
        widget = frame;
        break;
      }
      case Kind::Label: {
        auto* label = new QLabel(caption, owner);
        label->setWordWrap(true);
        label->setAlignment(Qt::Alignment(LabelFlags & ~Qt::TextWordWrap));
        widget = label;
        break;
      }
      case Kind::Text:
        widget = new QLineEdit(caption, owner);
        break;
      case Kind::Check:
        widget = new WrappingCheckBox(caption, owner);
        break;
      case Kind::Button:
        widget = new QPushButton(caption, owner);
        break;
    }
    widget->setObjectName(QString::fromLatin1(c.name));
    widget->setGeometry(twipsRect(*this, c.left, c.top, c.width, c.height));
  }
  for (const InputBoxEntry& e : InputBoxes) inputs_[indexOf(e.box)] = findChild<QLineEdit*>(QLatin1String(e.name));
  for (const ResultBoxEntry& e : ResultBoxes) results_[indexOf(e.box)] = findChild<QLineEdit*>(QLatin1String(e.name));
  check1_ = findChild<WrappingCheckBox*>(QStringLiteral("Check1"));
  command1_ = findChild<QPushButton*>(QStringLiteral("Command1"));
  command2_ = findChild<QPushButton*>(QStringLiteral("Command2"));
  for (std::size_t i = 1; i < std::size(TabOrder); ++i)
    setTabOrder(findChild<QWidget*>(QLatin1String(TabOrder[i - 1])), findChild<QWidget*>(QLatin1String(TabOrder[i])));
  // Enter as well as Space presses the focused button.
  command1_->setAutoDefault(true);
  command2_->setAutoDefault(true);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);

  controlFont_ = fittingControlFont();
  setFont(controlFont_);
  // The frames' own font would otherwise reach their controls.
  for (QGroupBox* frame : {frames[1], frames[2]})
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setFont(controlFont_);

  connect(command1_, &QPushButton::clicked, this, &Form1::start);
  connect(command2_, &QPushButton::clicked, this, &Form1::finish);
}

Form1::~Form1() = default;

QFont Form1::fittingControlFont() const {
  QFont font = QApplication::font();
  font.setUnderline(false);
  font.setItalic(false);
  font.setWeight(QFont::Normal);
  font.setResolveMask(QFont::AllPropertiesResolved);

  std::vector<std::pair<QString, QSize>> labels;
  for (const QLabel* label : findChildren<QLabel*>()) labels.emplace_back(label->text(), label->size());
  const QSize checkCaption = check1_->captionRect().size();

  const double largest = std::max(font.pointSizeF(), 6.0);
  for (double size = largest; size >= 5.0; size -= 0.25) {
    font.setPointSizeF(size);
    const QFontMetrics metrics(font, this);
    bool all = fits(metrics, check1_->text(), checkCaption, Qt::TextWordWrap);
    for (const auto& [caption, box] : labels) all = all && fits(metrics, caption, box, LabelFlags);
    if (all) return font;
  }
  return font;  // the smallest tried; no font on this system fits better
}

std::string Form1::readInput(InputBox box) { return inputs_[indexOf(box)]->text().toStdString(); }

bool Form1::readCheck() { return check1_->isChecked(); }

void Form1::setResult(ResultBox box, const std::string& text) {
  showText(*results_[indexOf(box)], QString::fromStdString(text));
}

void Form1::letEventsRun() {
  QCoreApplication::processEvents();
  if (finishRequested_) throw FinishRequest{};
}

Form2& Form1::plot() {
  if (!form2_) {
    form2_ = std::make_unique<Form2>(plotDrawing_);
    form2_->setFont(controlFont_);
  }
  return *form2_;
}

void Form1::setPlotScale(float width, float height) { plot().setPlotScale(width, height); }
void Form1::clearPlot() { plot().clearPlot(); }
void Form1::setRunText(const std::string& text) { plot().setRunText(QString::fromStdString(text)); }
void Form1::showPlot() { plot().showPlot(); }
void Form1::drawBox(float x1, float y1, float x2, float y2) { plot().drawBox(x1, y1, x2, y2); }
void Form1::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  plot().drawLine(x1, y1, x2, y2, colour);
}

void Form1::start() {
  // A click that got through while running would start a second estimate
  // inside the first.
  if (running_) return;
  running_ = true;
  finishRequested_ = false;
  // Disabling Command1 moves the focus on, to Финиш: one Space more would end
  // the program. It goes back afterwards, unless the user has put it
  // elsewhere meanwhile.
  const QPointer<QWidget> focusBefore = focusWidget();
  command1_->setEnabled(false);
  const QPointer<QWidget> focusMoved = focusWidget();
  auto restoreFocus = [&] {
    if (focusBefore && focusWidget() == focusMoved) focusBefore->setFocus(Qt::OtherFocusReason);
  };

  const StartSettings settings{dataDir_, QLocale::system().decimalPoint().toStdString(), seed_};
  bool abandoned = false;
  QString failure;
  try {
    Start(state_, *this, settings);
  } catch (const FinishRequest&) {
    abandoned = true;
  } catch (const Failure& e) {
    failure = QString::fromUtf8(e.what());
  } catch (const std::bad_alloc&) {
    // Start names the file itself; this is for memory that ran out on the way out of it.
    failure = QStringLiteral("Недостаточно памяти для расчёта по файлу данных ") +
              QString::fromStdString(dataDir_ + readInput(InputBox::Text4));
  } catch (const std::exception& e) {
    failure = QStringLiteral("Сбой расчёта: ") + QString::fromUtf8(e.what());
  }
  running_ = false;
  command1_->setEnabled(true);

  if (abandoned) {
    endProgram();
    return;
  }
  // The plot view, shown during the run, may have taken the keyboard.
  if (form2_ && QApplication::activeWindow() == form2_.get()) activateWindow();
  restoreFocus();
  if (!failure.isEmpty()) {
    QMessageBox::critical(this, QStringLiteral("Ошибка"), failure);
    // Back from the message box to this window, not to whichever is next.
    activateWindow();
    restoreFocus();
  }
}

void Form1::finish() {
  // Mid-run the estimate is left at its next event pass.
  if (running_)
    finishRequested_ = true;
  else
    endProgram();
}

void Form1::closeEvent(QCloseEvent* event) {
  finish();
  event->accept();
}

void Form1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;  // later, the window stays where the user put it
  placed_ = true;
  keepOnScreen(*this);
  // A window manager may tell the frame's size only once the window is up.
  QTimer::singleShot(0, this, [this] { keepOnScreen(*this); });
}

std::optional<QString> Form1::droppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return std::nullopt;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isDir()) continue;
    return QDir::toNativeSeparators(path);
  }
  return std::nullopt;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
  if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = droppedFile(event->mimeData());
  if (!path) return;
  showText(*inputs_[indexOf(InputBox::Text4)], *path);
  event->acceptProposedAction();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      if (droppedFile(static_cast<QDropEvent*>(event)->mimeData())) {
        if (event->type() == QEvent::Drop)
          dropEvent(static_cast<QDropEvent*>(event));
        else
          static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void Form1::endProgram() {
  if (form2_) form2_->hide();
  hide();
  emit finished();
  QCoreApplication::exit(0);
}

}  // namespace deadwood::ui
