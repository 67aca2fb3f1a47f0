#pragma once
// The user's decimal separator, which the windows write results with.
//
// On Windows it is the regional settings' own choice (the C runtime's locale
// knows only its code page). Elsewhere the toolkit's locale is the one to ask:
// Qt knows the user's locale from its own data, also one the C library has not
// installed, and its Form1 answers FormView::decimalSeparator() from it.

#include <string>

namespace deadwood::frontend {

#ifdef _WIN32
std::string windowsDecimalSeparator();
#endif

}  // namespace deadwood::frontend
