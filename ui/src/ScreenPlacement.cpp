#include "deadwood/ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "deadwood/ui/Twips.h"

namespace deadwood::ui {
namespace {

// The start of a span of `length` moved least to lie in [low, high); a span
// longer than the range starts at `low`.
int placeSpan(int start, int length, int low, int high) {
  if (start + length > high) start = high - length;
  return std::max(start, low);
}

}  // namespace

QRect placeInside(const QRect& frame, const QRect& available) {
  const int x = placeSpan(frame.x(), frame.width(), available.x(), available.x() + available.width());
  const int y = placeSpan(frame.y(), frame.height(), available.y(), available.y() + available.height());
  return QRect(QPoint(x, y), frame.size());
}

void placeAtTwips(QWidget& window, int left, int top, int width, int height) {
  const QRect client = twipsRect(window, left, top, width, height);
  const QScreen* screen = QGuiApplication::primaryScreen();
  window.setGeometry(client.translated(screen ? screen->geometry().topLeft() : QPoint()));
}

void keepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect frame = window.frameGeometry();
  const QRect placed = placeInside(frame, screen->availableGeometry());
  // A window's position is that of its frame.
  if (placed != frame) window.move(placed.topLeft());
}

}  // namespace deadwood::ui
