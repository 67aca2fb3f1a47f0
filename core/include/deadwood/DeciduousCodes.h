#pragma once
// Which species codes are deciduous: «Л» unless the crew's own notation says
// otherwise (birch «Б», aspen «Ос», …). Every other code is conifer. The
// comparison is exact and case-sensitive, as for «Л» alone.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace deadwood {

using DeciduousCodes = std::vector<std::string>;

inline const DeciduousCodes& defaultDeciduousCodes() {
  static const DeciduousCodes codes{"Л"};
  return codes;
}

inline bool isDeciduous(std::string_view code, const DeciduousCodes& codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// "Б, Ос,Л" as the codes Б, Ос and Л: separated by commas, blanks around a
// code dropped, a repeat kept once. Throws Failure naming `label` (the option
// or argument) when a code is empty.
DeciduousCodes parseDeciduousCodes(const std::string& text, const std::string& label);

// The codes as they are written back: "Л,Б".
std::string joinedCodes(const DeciduousCodes& codes);

}  // namespace deadwood
