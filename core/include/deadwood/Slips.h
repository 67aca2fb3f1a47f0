#pragma once
// Records that look like a slip of the pen or of the spreadsheet: warned of,
// never refused, for the field crew is the one to know.
//
// Sizes: a D1 above 300 cm, a length above the transect length, a D1 or a
// length more than ten times the plot's median (plots of 3 records or more).
// Codes (told by the batch front end, from the codes' tally): one with a
// blank (a no-break space too), a bracket, or more than three letters looks
// like a note typed into the code cell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deadwood/DebrisRecord.h"

namespace deadwood {

class SlipCheck {
 public:
  // Each record of the first pass, with the line it begins on.
  void add(const DebrisRecord& record, std::int64_t line);
  // "строка 4: D1 210 см …", in the order of the lines; transectLen in m.
  std::vector<std::string> warnings(double transectLen) const;

 private:
  struct Size {
    double d1 = 0, length = 0;
    std::int64_t line = 0;
  };
  std::vector<Size> sizes_;
};

// Whether a species code looks like a note: a blank, a bracket, or more than
// three letters.
bool looksLikeNote(std::string_view code);

// The code as messages show it: quoted, a no-break space written \u00A0.
std::string shownCode(std::string_view code);

}  // namespace deadwood
