#pragma once
// Volume-to-mass coefficients per species code and decay class, as carbon
// protocols give them: a (code, class) row before a code row, which goes
// before the group's coefficient (DensDecid or DensConifer).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deadwood {

struct DensityRow {
  std::string code;
  std::string decay;  // "1".."5"; empty: every class of the code
  float density = 0;  // t/m³, as the coefficients of the boxes: single precision
  std::int64_t line = 0;
};

class DensityTable {
 public:
  DensityTable() = default;
  explicit DensityTable(std::vector<DensityRow> rows) : rows_(std::move(rows)) {}

  // A table with a header: code («Код», «Порода», code, species), optional
  // decay class («Стадия», decay), density («Плотность», density; a decimal
  // comma or point); separated by ';', tabs or ','. Throws Failure naming
  // the file and line.
  static DensityTable read(const std::string& path);
  static DensityTable fromText(const std::string& path, const std::string& text);

  // The row's density for a record of this code and class, or none.
  std::optional<float> find(const std::string& code, const std::string& decay) const;
  bool empty() const { return rows_.empty(); }
  const std::vector<DensityRow>& rows() const { return rows_; }

 private:
  std::vector<DensityRow> rows_;
};

}  // namespace deadwood
