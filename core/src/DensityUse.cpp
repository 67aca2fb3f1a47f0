/*
 * Gathers, over a series of reports, which density rows were used and which species codes
 * occurred, so the unused-row warnings cover them together.
 */
#include "deadwood/DensityUse.h"

#include <algorithm>

namespace deadwood {

void DensityUse::add(const StartReport& report) {
  any_ = true;
  // Only grows, so a shorter report leaves the later flags set.
  if (used_.size() < report.densityRowsUsed.size()) used_.resize(report.densityRowsUsed.size(), false);
  for (std::size_t i = 0; i < report.densityRowsUsed.size(); ++i)
    if (report.densityRowsUsed[i]) used_[i] = true;
  for (const SpeciesTally& s : report.species)
    if (std::find(codes_.begin(), codes_.end(), s.code) == codes_.end()) codes_.push_back(s.code);
}

std::vector<std::string> DensityUse::warnings(const DensityTable& table) const {
  if (!any_ || table.empty()) return {};
  return table.unusedRowWarnings(used_, codes_);
}

}  // namespace deadwood
