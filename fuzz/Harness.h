#pragma once
// What each fuzz target does with one input, shared with the regression tests
// that replay every input that once went wrong. A refusal (deadwood::Failure)
// is a correct answer to bad input; a broken promise of the estimate throws
// Broken; a crash or a sanitizer report speaks for itself.

#include <stdexcept>
#include <string>
#include <string_view>

namespace deadwood::fuzz {

class Broken : public std::logic_error {
 public:
  explicit Broken(const std::string& what) : std::logic_error(what) {}
};

// Pieces one Start may draw before the input counts as a plot that takes too
// long to fill; beyond it the estimate is stopped through the window, as a
// user ending the program would.
inline constexpr long PieceBound = 20000;

// The data file reader on arbitrary bytes, read the first-pass way.
void dataFile(std::string_view bytes);

// Both parameter conversions on arbitrary text, against a plain reading of
// the written rule.
void paramText(std::string_view text);

// A whole Start. The input is lines: Text1, Text2, Text3, Text5, Text8, then
// a line "<check> <seed>" ('1' checks Check1), then the data file's bytes.
// Missing lines keep the default texts.
void start(std::string_view input);

// The results file under a file-size limit: two bytes give the limit, one
// the decimal separator, then each 32 bytes four doubles of a run. The file
// must hold exactly the lines that fit, each whole, and a line that does not
// fit must be a failure naming the file and the size limit.
void resultsFile(std::string_view input);

}  // namespace deadwood::fuzz
