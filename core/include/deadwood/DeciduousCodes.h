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

}  // namespace deadwood
