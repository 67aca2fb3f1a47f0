#pragma once
// The strata of a stand and their areas, for a stratified study summary.

#include <cstdint>
#include <string>
#include <vector>

namespace deadwood {

struct Stratum {
  std::string name;
  double area = 0;  // ha
  std::int64_t line = 0;
};

class StrataTable {
 public:
  StrataTable() = default;

  // A table with a header: stratum («Страт», stratum), area («Площадь»,
  // area; ha, a decimal comma or point); separated by ';', tabs or ','
  // (SettingsTable.h). Throws Failure naming the file and line: a column
  // missing, a stratum without a name or given twice, an area that is not a
  // positive number. read takes the file's bytes as the data file's are
  // taken (FileText.h); fromText the bytes already in memory.
  static StrataTable read(const std::string& path);
  static StrataTable fromText(const std::string& path, const std::string& bytes);

  // The stratum of that name, or none.
  const Stratum* find(const std::string& name) const;
  const std::vector<Stratum>& strata() const { return strata_; }
  const std::string& path() const { return path_; }

 private:
  std::vector<Stratum> strata_;
  std::string path_;
};

}  // namespace deadwood
