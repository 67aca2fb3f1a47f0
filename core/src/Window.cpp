#include "deadwood/Window.h"

#include "deadwood/Boxes.h"

namespace deadwood {

const char* name(InputBox box) { return entry(box).name; }
const char* name(ResultBox box) { return entry(box).name; }

}  // namespace deadwood
