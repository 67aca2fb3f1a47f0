#pragma once
// All results at once, as Ctrl+C in a result box without a selection copies
// them: a line per box in the order they stand (the tab order), its label, a
// tab and its text, so that a spreadsheet pastes them as two columns.

#include <functional>
#include <string>
#include <string_view>

#include "deadwood/Boxes.h"

namespace deadwood::frontend {

// `textOf` gives a result box's text; `lineEnd` "\n", or "\r\n" for the
// Windows clipboard.
std::string resultsTable(const std::function<std::string(ResultBox)>& textOf, std::string_view lineEnd = "\n");

}  // namespace deadwood::frontend
