#include "deadwood/frontend/Layout.h"

#include <string>

namespace deadwood::layout {
namespace {

constexpr bool tabOrderTakesEachFocusableControlOnce() {
  std::size_t focusable = 0;
  for (const Control& c : Form1Controls)
    if (c.kind == Kind::Text || c.kind == Kind::Check || c.kind == Kind::Button) ++focusable;
  if (focusable != TabOrder.size()) return false;
  for (std::size_t i = 0; i < TabOrder.size(); ++i) {
    const int at = controlIndex(TabOrder[i]);
    if (at < 0 || Form1Controls[at].kind == Kind::Label || Form1Controls[at].kind == Kind::Frame) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (std::string_view(TabOrder[i]) == TabOrder[j]) return false;
  }
  return true;
}
static_assert(tabOrderTakesEachFocusableControlOnce(), "TabOrder must hold every box and button of Form1 once");

}  // namespace

const char* captionOf(const Control& c) {
  if (c.caption) return c.caption;
  if (c.kind == Kind::Label) return findResultBox(std::string("Text") + (c.name + 5))->caption;
  const InputBoxEntry* input = findInputBox(c.name);
  return input ? input->defaultText : "";
}

}  // namespace deadwood::layout
