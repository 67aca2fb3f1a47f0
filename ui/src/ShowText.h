#pragma once
// A text the program puts into a box shows its beginning: QLineEdit::setText
// leaves the cursor, and so the view of a text wider than its box, at the end,
// which hides the leading digits of a long number.

#include <QLineEdit>

namespace deadwood::ui {

inline void showText(QLineEdit& box, const QString& text) {
  box.setText(text);
  box.setCursorPosition(0);
}

// A path shows its end, the file's name.
inline void showEnd(QLineEdit& box, const QString& text) {
  box.setText(text);
  box.setCursorPosition(static_cast<int>(text.size()));
}

}  // namespace deadwood::ui
