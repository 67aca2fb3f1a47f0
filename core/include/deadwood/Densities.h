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
  double se = 0;  // t/m³, the density's own standard error (column «СКО»); 0: none given
};

class DensityTable {
 public:
  DensityTable() = default;
  explicit DensityTable(std::vector<DensityRow> rows) : rows_(std::move(rows)) {}

  // A table with a header: code («Код», «Порода», code, species), optional
  // decay class («Стадия», decay), density («Плотность», density; a decimal
  // comma or point), optional standard error of the density («СКО», se, t/m³,
  // ≥ 0; empty: 0); separated by ';', tabs or ',' (SettingsTable.h). Throws
  // Failure naming the file and line. read takes the file's bytes as the data
  // file's are taken (FileText.h); fromText the bytes already in memory.
  static DensityTable read(const std::string& path);
  static DensityTable fromText(const std::string& path, const std::string& bytes);

  // The row's density for a record of this code and class, or none.
  std::optional<float> find(const std::string& code, const std::string& decay) const;
  // The index of that row in rows(), or none.
  std::optional<std::size_t> rowFor(const std::string& code, const std::string& decay) const;
  bool empty() const { return rows_.empty(); }
  // Whether some row gives its density a standard error above 0.
  bool anySe() const;
  const std::vector<DensityRow>& rows() const { return rows_; }

  // A density above DensityLimit, one warning per such row, naming its line.
  const std::vector<std::string>& warnings() const { return warnings_; }
  // One warning per row no record took (used[i] false for rows()[i]), naming
  // its line; `codes`, the species codes of the records, tell a code of the
  // table that differs from one of them only by Latin letters for Cyrillic
  // ones of the same look (or the other way round).
  std::vector<std::string> unusedRowWarnings(const std::vector<bool>& used, const std::vector<std::string>& codes) const;

 private:
  std::vector<DensityRow> rows_;
  std::vector<std::string> warnings_;
  std::string shown_;  // «Таблица плотностей d.txt»
};

}  // namespace deadwood
