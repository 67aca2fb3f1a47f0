#pragma once
// The run results file: a header line, then one line per run with its
// per-hectare carbon, volume, surface and pieces. Columns line up in
// 14-character zones so whitespace-splitting readers take them.

#include <fstream>
#include <string>

namespace deadwood {

class ResultsFile {
 public:
  // Creates (or replaces) the file and writes the header; throws Failure.
  ResultsFile(std::string path, std::string decimalSeparator);
  // Written and flushed at once, so lines survive the program ending mid-run.
  void writeRun(double carbon, double volume, double surface, double pieces);

  const std::string& path() const { return path_; }

  // One line's text without its CR LF, for four items already in text form.
  static std::string layoutLine(const std::string (&items)[4]);
  // A number as a results-file item: general format, blank in place of a plus.
  static std::string numberItem(double value, const std::string& decimalSeparator);

 private:
  void writeLine(const std::string (&items)[4]);

  std::string path_;
  std::string decimalSeparator_;
  std::ofstream out_;
};

}  // namespace deadwood
