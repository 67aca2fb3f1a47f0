#include "deadwood/Model2Reason.h"

#include "deadwood/QuotedText.h"

namespace deadwood {

std::string model2Reason(const DataFile& file, const DataFile::Plot& plot) {
  if (plot.transects.size() >= 2) {
    std::string ids;
    for (const DataFile::Plot::Transect& t : plot.transects) ids += (ids.empty() ? "" : ", ") + quotedForMessage(t.id);
    return "трансект на участке — " + std::to_string(plot.transects.size()) + " (" + ids +
           "), а модель 2 моделирует одну трансекту через середину квадратной площади";
  }
  if (file.columns() && file.columns()->diameter) {
    const TableColumns& c = *file.columns();
    const bool length = c.length != TableColumns::Absent;
    return "фрагменты записаны диаметром в точке пересечения (столбец " + quotedForMessage(c.names[*c.diameter]) +
           "), без диаметров концов" + (length ? "" : " и длины") +
           ", а модель 2 строит фрагменты по диаметрам концов и длине";
  }
  return {};
}

}  // namespace deadwood
