#include "deadwood/ui/Form1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <climits>

#include "ShowText.h"
#include "WrappingCheckBox.h"
#include "deadwood/Boxes.h"
#include "deadwood/frontend/DropAction.h"
#include "deadwood/frontend/Layout.h"
#include "deadwood/frontend/ResultsTable.h"
#include "deadwood/deadwood.h"
#include "deadwood/ui/Form2.h"
#include "deadwood/ui/ScreenPlacement.h"
#include "deadwood/ui/Twips.h"

namespace deadwood::ui {
namespace {

using layout::Control;
using layout::Kind;
constexpr auto& Controls = layout::Form1Controls;

constexpr int LabelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Whether a caption, wrapped at word boundaries, fits a box.
bool fits(const QFontMetrics& metrics, const QString& caption, QSize box, int flags) {
  const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), INT_MAX / 2), flags, caption);
  return needed.width() <= box.width() && needed.height() <= box.height();
}

}  // namespace

QFont Form1::frameCaptionFont() {
  const QString wanted = QString::fromLatin1(layout::FrameCaptionFont.family);
  QFont font;
  if (QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)) {
    font.setFamily(wanted);
  } else {
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPointSizeF(layout::FrameCaptionFont.hundredthsOfPoint / 100.0);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(layout::FrameCaptionFont.underline);
  return font;
}

Form1::Form1(QWidget* parent) : QWidget(parent) {
  using layout::Form1Window;
  setObjectName(QString::fromLatin1(Form1Window.caption));
  setWindowTitle(QString::fromUtf8(Form1Window.caption));
  placeAtTwips(*this, Form1Window.left, Form1Window.top, Form1Window.width, Form1Window.height);
  setAcceptDrops(true);

  QGroupBox* frames[3] = {nullptr, nullptr, nullptr};  // by number; 0 the window
  int frameCount = 0;
  for (const Control& c : Controls) {
    QWidget* owner = c.frame ? static_cast<QWidget*>(frames[c.frame]) : this;
    const QString caption = QString::fromUtf8(layout::captionOf(c));
    QWidget* widget = nullptr;
    switch (c.kind) {
      case Kind::Frame: {
        auto* frame = new QGroupBox(caption, owner);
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
  }
  for (const InputBoxEntry& e : InputBoxes) inputs_[indexOf(e.box)] = findChild<QLineEdit*>(QLatin1String(e.name));
  for (const ResultBoxEntry& e : ResultBoxes) results_[indexOf(e.box)] = findChild<QLineEdit*>(QLatin1String(e.name));
  check1_ = findChild<WrappingCheckBox*>(QStringLiteral("Check1"));
  command1_ = findChild<QPushButton*>(QStringLiteral("Command1"));
  command2_ = findChild<QPushButton*>(QStringLiteral("Command2"));
  for (std::size_t i = 1; i < layout::TabOrder.size(); ++i)
    setTabOrder(findChild<QWidget*>(QLatin1String(layout::TabOrder[i - 1])),
                findChild<QWidget*>(QLatin1String(layout::TabOrder[i])));
  // Enter as well as Space presses the focused button.
  command1_->setAutoDefault(true);
  command2_->setAutoDefault(true);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
  command2_->installEventFilter(this);
  layOut(1);

  connect(command1_, &QPushButton::clicked, this, [this] { controller_.start(); });
  connect(command2_, &QPushButton::clicked, this, [this] { controller_.finish(); });
}

Form1::~Form1() = default;

void Form1::layOut(double scale) {
  scale_ = scale;
  using layout::Form1Window;
  resize(twipsRect(*this, 0, 0, Form1Window.width, Form1Window.height, scale).size());
  for (const Control& c : Controls)
    findChild<QWidget*>(QLatin1String(c.name))->setGeometry(twipsRect(*this, c.left, c.top, c.width, c.height, scale));
  QFont frameFont = frameCaptionFont();
  frameFont.setPointSizeF(frameFont.pointSizeF() * scale);
  const auto frames = findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
  for (QGroupBox* frame : frames) frame->setFont(frameFont);

  controlFont_ = fittingControlFont();
  setFont(controlFont_);
  // The frames' own font would otherwise reach their controls.
  for (QGroupBox* frame : frames)
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setFont(controlFont_);
  if (form2_) form2_->setFont(controlFont_);
}

void Form1::fitScreen() {
  using layout::Form1Window;
  const double scale = fittingScale(*this, twipsRect(*this, 0, 0, Form1Window.width, Form1Window.height).size());
  if (scale < scale_) layOut(scale);
  keepOnScreen(*this);
}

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
  controller_.eventsRan();
}

Form2& Form1::plot() {
  if (!form2_) {
    form2_ = std::make_unique<Form2>(plotDrawing_);
    form2_->setFont(controlFont_);
    connect(form2_.get(), &Form2::closedByUser, this, [this] { controller_.plotClosed(); });
  }
  return *form2_;
}

void Form1::setPlotScale(float width, float height) { plot().setPlotScale(width, height); }
void Form1::clearPlot() { plot().clearPlot(); }
void Form1::setRunText(const std::string& text) { plot().setRunText(QString::fromStdString(text)); }
void Form1::showPlot() {
  Form2& view = plot();
  if (controller_.mayShowPlot()) view.showPlot();
}
void Form1::drawBox(float x1, float y1, float x2, float y2) { plot().drawBox(x1, y1, x2, y2); }
void Form1::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  plot().drawLine(x1, y1, x2, y2, colour);
}

std::string Form1::focusedControl() {
  const QWidget* focused = focusWidget();
  if (!focused || layout::controlIndex(focused->objectName().toStdString()) < 0) return {};
  return focused->objectName().toStdString();
}

void Form1::focusControl(std::string_view name) {
  if (QWidget* w = findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))))
    w->setFocus(Qt::OtherFocusReason);
}

void Form1::enableStart(bool enabled) { command1_->setEnabled(enabled); }

void Form1::letFinishTakeFocus(bool yes) { command2_->setFocusPolicy(yes ? Qt::StrongFocus : Qt::NoFocus); }

void Form1::activate() {
  // Only from the plot view or a closed message box, never from another program.
  const QWidget* active = QApplication::activeWindow();
  if (!active || active == form2_.get()) activateWindow();
}

void Form1::showFailure(const std::string& title, const std::string& message) {
  QMessageBox::critical(this, QString::fromStdString(title), QString::fromStdString(message));
}

void Form1::showWarning(const std::string& title, const std::string& message) {
  QMessageBox::warning(this, QString::fromStdString(title), QString::fromStdString(message));
}

std::string Form1::decimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

void Form1::closeEvent(QCloseEvent* event) {
  controller_.finish();
  event->accept();
}

void Form1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;  // later, the window stays where the user put it
  placed_ = true;
  fitScreen();
  // A window manager may tell the frame's size only once the window is up.
  QTimer::singleShot(0, this, [this] { fitScreen(); });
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

// Whatever the source proposes, as a copy or a link only.
bool Form1::acceptAsCopy(QDropEvent* event) {
  if (!droppedFile(event->mimeData())) return false;
  const Qt::DropActions offered = event->possibleActions();
  switch (frontend::dropActionFor(offered.testFlag(Qt::CopyAction), offered.testFlag(Qt::LinkAction))) {
    case frontend::DropAction::Copy:
      event->setDropAction(Qt::CopyAction);
      break;
    case frontend::DropAction::Link:
      event->setDropAction(Qt::LinkAction);
      break;
    case frontend::DropAction::Refuse:
      event->ignore();
      return false;
  }
  event->accept();
  return true;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) { acceptAsCopy(event); }

void Form1::dragMoveEvent(QDragMoveEvent* event) { acceptAsCopy(event); }

void Form1::dropEvent(QDropEvent* event) {
  if (!acceptAsCopy(event)) return;
  takeDataFile(*droppedFile(event->mimeData()));
}

void Form1::takeDataFile(const QString& path) { showEnd(*inputs_[indexOf(InputBox::Text4)], path); }

std::optional<std::string> Form1::fileDialog(const std::string& folder) {
  QStringList filters;
  for (const frontend::FileFilter& f : frontend::DataFileFilters)
    filters << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(f.name), QString::fromUtf8(f.patterns));
  const QString path = QFileDialog::getOpenFileName(this, QString::fromUtf8(frontend::DataFileDialogTitle),
                                                    QString::fromStdString(folder), filters.join(QStringLiteral(";;")));
  if (path.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(path).toStdString();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusOut:
      if (watched->objectName() == QLatin1String(layout::PathBox)) {
        auto* box = static_cast<QLineEdit*>(watched);
        box->setCursorPosition(static_cast<int>(box->text().size()));
      }
      break;
    case QEvent::MouseButtonDblClick:
      if (watched == inputs_[indexOf(InputBox::Text4)] &&
          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        frontend::chooseDataFile(chooseFile_, controller_.dataDir(),
                                 [this](const std::string& path) { takeDataFile(QString::fromStdString(path)); });
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (auto* box = qobject_cast<QLineEdit*>(watched);
          box && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !box->hasSelectedText() &&
          findResultBox(box->objectName().toStdString())) {
        copyResults();
        return true;
      }
      [[fallthrough]];
    case QEvent::KeyRelease:
      if (watched == command2_ && !controller_.acceptsKeyOnFinish()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)
          return true;
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      if (droppedFile(static_cast<QDropEvent*>(event)->mimeData())) {
        if (event->type() == QEvent::Drop)
          dropEvent(static_cast<QDropEvent*>(event));
        else
          acceptAsCopy(static_cast<QDropEvent*>(event));
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void Form1::copyResults() {
  const std::string table =
      frontend::resultsTable([this](ResultBox box) { return results_[indexOf(box)]->text().toStdString(); });
  QGuiApplication::clipboard()->setText(QString::fromStdString(table));
}

void Form1::endProgram() {
  if (form2_) form2_->hide();
  hide();
  emit finished();
  QCoreApplication::exit(0);
}

}  // namespace deadwood::ui
