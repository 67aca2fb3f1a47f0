#pragma once
// The columns of a field table as a crew keeps it, found by their header
// names: the four of a record in any order, beside the plot, the decay class,
// the transect length and the stratum, and any other column (piece number, notes, date,
// crew), which is passed over.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deadwood {

enum class Column { Code, D1, D2, Length, Plot, Decay, Transect, Stratum, TransectId, Slope, Other };

// The column a header name stands for: case, blanks, '_' and '-' ignored, and
// a unit in brackets after it («Длина (м)», «D1 [cm]»). Russian and English:
// code «Порода», «Код», species, code; D1; D2; length «Длина»; plot
// «Участок», «Площадка»; decay «Стадия», «Стадия разложения», «Класс
// разложения»; transect length «Длина трансекты», transect_length; stratum
// «Страт», stratum; the transect a piece lies on within its plot
// «Трансекта», transect; the slope along it in per cent «Уклон», slope.
Column columnNamed(std::string_view name);

// A header name as columnNamed compares it: lower case, without blanks, '_',
// '-' and a unit in brackets.
std::string foldedName(std::string_view name);

struct TableColumns {
  std::size_t count = 0;  // fields of the header
  std::size_t code = 0, d1 = 0, d2 = 0, length = 0;
  std::optional<std::size_t> plot, decay, transect, stratum;
  std::optional<std::size_t> transectId, slope;  // «Трансекта» (which transect), «Уклон»
  std::vector<std::string> names;   // the header's fields as written
  std::vector<std::size_t> ignored;  // columns of no use to the estimate
  // The four of a record, first to fourth, and nothing else: a header
  // that changes nothing in how the lines are read.
  bool plain() const { return count == 4 && code == 0 && d1 == 1 && d2 == 2 && length == 3; }
};

// The columns of a header line's fields, or none when fewer than two of them
// name a column (then the line is no named header). Throws nothing; `missing`
// lists the required columns not found, `twice` a column named twice.
struct HeaderReading {
  std::optional<TableColumns> columns;
  std::vector<std::string> missing;  // «порода», «D1», «D2», «длина»
  std::string twice;                 // a field naming a column found already
};
HeaderReading readHeader(const std::vector<std::string_view>& fields);

}  // namespace deadwood
