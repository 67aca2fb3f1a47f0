#pragma once
// Form1's controls as both window front ends lay them out: kind, caption and
// place in twips. Plain data, so the Qt and the Win32 windows cannot drift apart.

#include <cstddef>
#include <iterator>
#include <string>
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

// Position in Form1Controls, -1 for a name that is not there.
constexpr int indexOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(Form1Controls); ++i)
    if (name == Form1Controls[i].name) return static_cast<int>(i);
  return -1;
}

// The control's text at start-up: its own caption, or the one the table of the
// boxes holds for it; empty for a result box.
inline const char* captionOf(const Control& c) {
  if (c.caption) return c.caption;
  if (c.kind == Kind::Label) return findResultBox(std::string("Text") + (c.name + 5))->caption;
  const InputBoxEntry* input = findInputBox(c.name);
  return input ? input->defaultText : "";
}

}  // namespace deadwood::layout
