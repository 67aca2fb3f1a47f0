#pragma once
// Every box of the window operations in one table: its enum value, its name
// on Form1, the caption that names it to the user, and its text at start-up.

#include <array>
#include <cstddef>
#include <string_view>

#include "deadwood/Window.h"

namespace deadwood {

struct InputBoxEntry {
  InputBox box;
  const char* name;         // "Text1"
  const char* caption;      // what its label says, for messages
  const char* defaultText;  // its text when Form1 opens
};

struct ResultBoxEntry {
  ResultBox box;
  const char* name;
  const char* caption;
};

inline constexpr std::array<InputBoxEntry, 6> InputBoxes{{
    {InputBox::Text1, "Text1", "Длина трансекты", "100"},
    {InputBox::Text2, "Text2", "коэффициент для хвойного сухостоя", "0,492"},
    {InputBox::Text3, "Text3", "коэффициент для лиственного сухостоя", "0,361"},
    {InputBox::Text4, "Text4", "Файл данных", "test.txt"},
    {InputBox::Text5, "Text5", "Количество прогонов", "1"},
    {InputBox::Text8, "Text8", "коэффициент пересчета в углерод", "0,5"},
}};

inline constexpr std::array<ResultBoxEntry, 7> ResultBoxes{{
    {ResultBox::Text6, "Text6", "Углерод (тС/га) модель2"},
    {ResultBox::Text7, "Text7", "Число фрагментов/га модель2"},
    {ResultBox::Text9, "Text9", "Число пересечений"},
    {ResultBox::Text10, "Text10", "Углерод (тС/га) модель1"},
    {ResultBox::Text11, "Text11", "Число фрагментов/га модель1"},
    {ResultBox::Text12, "Text12", "Объем валежа м3/га"},
    {ResultBox::Text13, "Text13", "Повернхость валежа (м2/га)"},
}};

const InputBoxEntry& entry(InputBox box);
const ResultBoxEntry& entry(ResultBox box);
// A box's place in its table, for a front end that keeps its boxes in an array.
std::size_t indexOf(InputBox box);
std::size_t indexOf(ResultBox box);

// The input box of that name; null when there is none.
const InputBoxEntry* findInputBox(std::string_view name);
const ResultBoxEntry* findResultBox(std::string_view name);

}  // namespace deadwood
