#include "deadwood/Boxes.h"

#include <stdexcept>

namespace deadwood {
namespace {

template <typename Table, typename Box>
const auto& lookUp(const Table& table, Box box) {
  for (const auto& e : table)
    if (e.box == box) return e;
  throw std::logic_error("a box missing from the table of boxes");
}

template <typename Table>
const typename Table::value_type* lookUpName(const Table& table, std::string_view name) {
  for (const auto& e : table)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace

const InputBoxEntry& entry(InputBox box) { return lookUp(InputBoxes, box); }
const ResultBoxEntry& entry(ResultBox box) { return lookUp(ResultBoxes, box); }
const InputBoxEntry* findInputBox(std::string_view name) { return lookUpName(InputBoxes, name); }
const ResultBoxEntry* findResultBox(std::string_view name) { return lookUpName(ResultBoxes, name); }

}  // namespace deadwood
