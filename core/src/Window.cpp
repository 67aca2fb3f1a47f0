#include "deadwood/Window.h"

namespace deadwood {

const char* name(InputBox box) {
  switch (box) {
    case InputBox::Text1: return "Text1";
    case InputBox::Text2: return "Text2";
    case InputBox::Text3: return "Text3";
    case InputBox::Text4: return "Text4";
    case InputBox::Text5: return "Text5";
    case InputBox::Text8: return "Text8";
  }
  return "?";
}

const char* name(ResultBox box) {
  switch (box) {
    case ResultBox::Text6: return "Text6";
    case ResultBox::Text7: return "Text7";
    case ResultBox::Text9: return "Text9";
    case ResultBox::Text10: return "Text10";
    case ResultBox::Text11: return "Text11";
    case ResultBox::Text12: return "Text12";
    case ResultBox::Text13: return "Text13";
  }
  return "?";
}

}  // namespace deadwood
