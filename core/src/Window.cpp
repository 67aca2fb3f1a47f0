#include "deadwood/Window.h"

#include "deadwood/Boxes.h"

#include <stdexcept>

namespace deadwood {

std::string Window::readInput(InputBox box) {
  throw std::logic_error(std::string("a window without boxes was asked for ") + name(box));
}

bool Window::readCheck() { throw std::logic_error("a window without boxes was asked for Check1"); }

const char* name(InputBox box) { return entry(box).name; }
const char* name(ResultBox box) { return entry(box).name; }

}  // namespace deadwood
