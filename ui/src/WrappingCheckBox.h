#pragma once
// A check box whose caption wraps at word boundaries inside its fixed box,
// beside the indicator and centred on it vertically, where a plain QCheckBox
// would cut a caption that is wider than the box.

#include <QCheckBox>

namespace deadwood::ui {

class WrappingCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

  // Where the caption goes, in the box's own coordinates.
  QRect captionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};

}  // namespace deadwood::ui
