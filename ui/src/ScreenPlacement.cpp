#include "deadwood/ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "deadwood/frontend/ScreenFit.h"
#include "deadwood/ui/Twips.h"

namespace deadwood::ui {

QRect placeInside(const QRect& frame, const QRect& available) {
  const frontend::ScreenRect placed =
      frontend::placeInside({frame.x(), frame.y(), frame.width(), frame.height()},
                            {available.x(), available.y(), available.width(), available.height()});
  return QRect(placed.left, placed.top, placed.width, placed.height);
}

double fittingScale(const QWidget& window, QSize client) {
  const QScreen* screen = window.screen();
  if (!screen) return 1;
  const QRect available = screen->availableGeometry();
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  return frontend::fittingScale(client.width(), client.height(), frame.width(), frame.height(), available.width(),
                                available.height());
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
