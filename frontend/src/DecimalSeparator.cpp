#include "deadwood/frontend/DecimalSeparator.h"

#ifdef _WIN32
#include "deadwood/frontend/WideText.h"

namespace deadwood::frontend {

std::string windowsDecimalSeparator() { return userDecimalSeparator(); }

}  // namespace deadwood::frontend
#endif
