/*
 * Says why model 2 does not suit a plot: two or more transects give a reason listing their quoted
 * ids, otherwise the text is empty.
 */
#include "deadwood/Model2Reason.h"

#include "deadwood/QuotedText.h"

namespace deadwood {

std::string model2Reason(const DataFile&, const DataFile::Plot& plot) {
  if (plot.transects.size() >= 2) {
    std::string ids;
    for (const DataFile::Plot::Transect& t : plot.transects) ids += (ids.empty() ? "" : ", ") + quotedForMessage(t.id);
    return "трансект на участке — " + std::to_string(plot.transects.size()) + " (" + ids +
           "), а модель 2 моделирует одну трансекту через середину квадратной площади";
  }
  return {};
}

}  // namespace deadwood
