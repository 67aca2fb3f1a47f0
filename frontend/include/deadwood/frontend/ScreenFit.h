#pragma once
// The windows on a screen too small for them at their places and sizes (a
// large scale factor makes one: 1366 × 768 at 200 % is 683 × 384 of the
// layout's pixels, and Form1 is 913 wide). A window that fits is moved just
// as far as it takes to lie inside the screen's available area. One that
// cannot fit at its size is laid out at the largest scale at which it does,
// so that every control is on the screen and within reach, and goes where
// it then fits, its title bar on the screen.

namespace deadwood::frontend {

struct ScreenRect {
  int left, top, width, height;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The frame rectangle moved the least distance that puts it inside
// `available`; a frame larger than the area goes to its top-left corner.
ScreenRect placeInside(const ScreenRect& frame, const ScreenRect& available);

// The scale, at most 1, of a window's layout at which its client area of
// `clientWidth` × `clientHeight` (at scale 1), with the frame around it that
// adds `frameWidth` and `frameHeight`, fits an area of `availableWidth` ×
// `availableHeight`. Slightly below the exact ratio, so that sizes rounded
// to whole pixels fit too.
double fittingScale(int clientWidth, int clientHeight, int frameWidth, int frameHeight, int availableWidth,
                    int availableHeight);

}  // namespace deadwood::frontend
