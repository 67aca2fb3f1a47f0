#include "deadwood/Boxes.h"

namespace deadwood {
namespace {

// Each table lists its boxes in the order of their enum, so a box's entry is
// at its enum value.
template <typename Table>
constexpr bool inEnumOrder(const Table& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (static_cast<std::size_t>(table[i].box) != i) return false;
  return true;
}
static_assert(inEnumOrder(InputBoxes), "InputBoxes must follow the order of enum InputBox");
static_assert(inEnumOrder(ResultBoxes), "ResultBoxes must follow the order of enum ResultBox");

template <typename Table>
const typename Table::value_type* lookUpName(const Table& table, std::string_view name) {
  for (const auto& e : table)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace

const InputBoxEntry& entry(InputBox box) { return InputBoxes[static_cast<std::size_t>(box)]; }
const ResultBoxEntry& entry(ResultBox box) { return ResultBoxes[static_cast<std::size_t>(box)]; }
std::size_t indexOf(InputBox box) { return static_cast<std::size_t>(box); }
std::size_t indexOf(ResultBox box) { return static_cast<std::size_t>(box); }
const InputBoxEntry* findInputBox(std::string_view name) { return lookUpName(InputBoxes, name); }
const ResultBoxEntry* findResultBox(std::string_view name) { return lookUpName(ResultBoxes, name); }

}  // namespace deadwood
