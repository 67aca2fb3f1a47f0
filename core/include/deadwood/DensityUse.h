#pragma once
// Which rows of a densities table the records of a whole call took, over all
// its files and plots: a row none took is told once for the call.

#include <string>
#include <vector>

#include "deadwood/Densities.h"
#include "deadwood/deadwood.h"

namespace deadwood {

class DensityUse {
 public:
  // The rows one Start's records took, and their codes.
  void add(const StartReport& report);
  // The warnings of the rows no record of the call took (unusedRowWarnings);
  // none before any Start was added, nor without a table.
  std::vector<std::string> warnings(const DensityTable& table) const;

 private:
  bool any_ = false;
  std::vector<bool> used_;
  std::vector<std::string> codes_;
};

}  // namespace deadwood
