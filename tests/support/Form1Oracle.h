#pragma once
// Form1's controls as the window tests of every toolkit expect them, written
// out from the description of the window, not from the layout table: name,
// frame, text at start-up, and place in twips (inside the frame when there is one).

#include <ostream>
#include <string>

namespace deadwood::testing {

struct ControlOracle {
  const char* name;
  const char* frame;  // "Form1", "Frame1" or "Frame2"
  const char* text;
  int left, top, width, height;
};

inline void PrintTo(const ControlOracle& row, std::ostream* os) { *os << row.name; }

inline constexpr ControlOracle Form1Oracle[] = {
    {"Frame1", "Form1", "Параметры", 120, 120, 5775, 2775},
    {"Label1", "Frame1", "Длина трансекты", 240, 480, 1695, 255},
    {"Text1", "Frame1", "100", 2280, 360, 735, 375},
    {"Label2", "Frame1", "коэффициент пересчета объема в массу для хвойного сухостоя", 240, 720, 2055, 615},
    {"Text2", "Frame1", "0,492", 2280, 840, 735, 375},
    {"Label3", "Frame1", "коэффициент пересчета объема в массу для лиственного сухостоя", 240, 1440, 1935, 855},
    {"Text3", "Frame1", "0,361", 2280, 1560, 735, 375},
    {"Label4", "Frame1", "Файл данных:", 720, 2280, 1575, 255},
    {"Text4", "Frame1", "test.txt", 2640, 2160, 3015, 375},
    {"Check1", "Frame1", "Выводить в файл", 4080, 240, 1335, 495},
    {"Label5", "Frame1", "Количество прогонов", 3360, 720, 1215, 375},
    {"Text5", "Frame1", "1", 5040, 840, 615, 375},
    {"Label8", "Frame1", "коэффициент пересчета массы древесины в массу углерода", 3360, 1200, 1575, 855},
    {"Text8", "Frame1", "0,5", 5040, 1440, 615, 375},
    {"Frame2", "Form1", "Результаты", 6000, 120, 6735, 2775},
    {"Label10", "Frame2", "Углерод (тС/га) модель1", 120, 480, 1335, 375},
    {"Text10", "Frame2", "", 1560, 360, 1815, 375},
    {"Label6", "Frame2", "Углерод (тС/га) модель2", 120, 840, 1335, 375},
    {"Text6", "Frame2", "", 1560, 840, 1815, 405},
    {"Label11", "Frame2", "Число фрагментов/га модель1", 120, 1320, 1695, 495},
    {"Text11", "Frame2", "", 2280, 1320, 1095, 375},
    {"Label7", "Frame2", "Число фрагментов/га модель2", 120, 1800, 1695, 495},
    {"Text7", "Frame2", "", 2280, 1800, 1095, 375},
    {"Label12", "Frame2", "Объем валежа м3/га", 3720, 360, 1095, 375},
    {"Text12", "Frame2", "", 5040, 360, 1575, 375},
    {"Label13", "Frame2", "Повернхость валежа (м2/га)", 3720, 840, 1215, 375},
    {"Text13", "Frame2", "", 5040, 840, 1575, 375},
    {"Label9", "Frame2", "Число пересечений", 3720, 1440, 1215, 375},
    {"Text9", "Frame2", "", 5040, 1440, 735, 375},
    {"Command1", "Form1", "Старт", 12840, 240, 735, 1095},
    {"Command2", "Form1", "Финиш", 12840, 1680, 735, 1095},
};

// The frames' places, for a control's place in Form1's client area.
inline int frameLeft(const ControlOracle& row) {
  return std::string(row.frame) == "Frame1" ? 120 : std::string(row.frame) == "Frame2" ? 6000 : 0;
}
inline int frameTop(const ControlOracle& row) { return std::string(row.frame) == "Form1" ? 0 : 120; }

// Tab from Text1 on: the parameters in reading order, the buttons, the results.
inline const char* const TabOracle[] = {"Text1",    "Text2",    "Text3",  "Text5", "Text8",  "Text4",
                                        "Check1",   "Command1", "Command2", "Text10", "Text6", "Text11",
                                        "Text7",    "Text12",   "Text13", "Text9"};

}  // namespace deadwood::testing
