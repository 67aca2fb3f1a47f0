#pragma once
// The windows' places on the screen: their positions in twips from the
// screen's top-left corner where they fit, and moved only as far as needed to
// lie wholly inside the screen's available area where they would not (a small
// logical screen, such as a large scale factor makes), so that no button or
// close control is out of reach; laid out smaller where they cannot fit at
// their size (deadwood/frontend/ScreenFit.h has the rule).

#include <QRect>
#include <QSize>

class QWidget;

namespace deadwood::ui {

// The frame rectangle moved the least distance that puts it inside
// `available`; a frame larger than the area keeps its top-left corner inside,
// with the title bar.
QRect placeInside(const QRect& frame, const QRect& available);

// The scale at which a window whose client area is `client` at scale 1 fits
// its screen's available area, its frame as it is now around it.
double fittingScale(const QWidget& window, QSize client);

// Puts a window's client area at `left`, `top` twips from the top-left of the
// primary screen, `width` × `height` twips in size.
void placeAtTwips(QWidget& window, int left, int top, int width, int height);

// Moves a shown window inside its screen's available area, if it is not.
void keepOnScreen(QWidget& window);

}  // namespace deadwood::ui
