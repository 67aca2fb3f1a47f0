#pragma once
// Form1 and Form2 as every window front end lays them out: each control's
// kind, caption and place in twips, the windows' places and sizes, the
// fonts and the tab order. Plain data read by the Qt and the Win32 windows,
// so the two cannot drift apart.

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "deadwood/Boxes.h"

namespace deadwood::layout {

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

// A window's client area: its top-left corner in twips from the top-left of
// the screen, and its size.
struct Placement {
  const char* caption;
  int left, top, width, height;
};

inline constexpr Placement Form1Window{"Form1", 1065, 1455, 13695, 3015};
inline constexpr Placement Form2Window{"Form2", 3060, 4995, 5850, 5760};

// Form2's run box, over the top-left corner of the plot; its text until the
// first run replaces it.
inline constexpr Control Form2RunBox{"Text1", Kind::Text, "Text1", 120, 120, 495, 375, 0};

// The run box's widest text, the largest run count: the box's font is made
// small enough that it shows whole.
inline constexpr const char* WidestRunText = "32767";

// The box whose text is a path (a dropped file's, say): without the focus it
// shows the end of it, the file's name, not its folders.
inline constexpr const char* PathBox = "Text4";

// The frame captions' font; every other control takes the window's default
// font, made smaller where a label's caption would not fit its box.
struct Font {
  const char* family;
  int hundredthsOfPoint;
  bool underline;
  bool cyrillic;
};
inline constexpr Font FrameCaptionFont{"MS Sans Serif", 975, true, true};

// In creation order.
inline constexpr Control Form1Controls[] = {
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
// the same way. Every control that takes the focus, each once.
inline constexpr std::array<const char*, 16> TabOrder{"Text1",  "Text2",    "Text3",    "Text5",  "Text8", "Text4",
                                                      "Check1", "Command1", "Command2", "Text10", "Text6", "Text11",
                                                      "Text7",  "Text12",   "Text13",   "Text9"};

// Position in Form1Controls, -1 for a name that is not there.
constexpr int controlIndex(std::string_view name) {
  for (std::size_t i = 0; i < std::size(Form1Controls); ++i)
    if (name == Form1Controls[i].name) return static_cast<int>(i);
  return -1;
}

// The control's place in Form1's client area in twips, its frame's place added.
struct Twips {
  int left, top, width, height;
};
constexpr Twips placeInForm1(const Control& c) {
  int left = c.left, top = c.top;
  if (c.frame) {
    const Control& frame = Form1Controls[controlIndex(c.frame == 1 ? "Frame1" : "Frame2")];
    left += frame.left;
    top += frame.top;
  }
  return {left, top, c.width, c.height};
}

// The control's text at start-up: its own caption, or the one the table of the
// boxes holds for it; empty for a result box.
const char* captionOf(const Control& c);

}  // namespace deadwood::layout
