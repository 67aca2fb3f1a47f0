#pragma once
// The run results file: a header line, then one line per run with its
// per-hectare carbon, volume, surface and pieces. Columns line up in
// 14-character zones so whitespace-splitting readers take them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace deadwood {

// The header's first item: what tells a results file of this program.
inline constexpr std::string_view ResultsHeaderStart = "Carbon_(t/ha)";

// Whether text (decoded, no byte-order mark) is a results file of this
// program: the header first, after blank lines and blanks. A batch run twice
// over plots/*.txt meets last time's Carbon_*.txt among the data.
bool beginsAsResultsFile(std::string_view text);

class ExclusiveFile;

class ResultsFile {
 public:
  // Creates (or replaces) the file and writes the header; throws Failure.
  // Refused: a path that ends in a symbolic link, that is the data file by
  // another name, or that another writer holds. The file stays locked
  // against other writers until this object is gone.
  ResultsFile(std::string path, std::string decimalSeparator, const std::string& dataPath);
  ~ResultsFile();
  ResultsFile(ResultsFile&&) noexcept;
  // Each line reaches the file in one write, so lines survive the program
  // ending mid-run; a write that fails cuts the file back to its last whole
  // line before the Failure.
  void writeRun(double carbon, double volume, double surface, double pieces);

  const std::string& path() const { return path_; }

  // One line's text without its CR LF, for four items already in text form.
  static std::string layoutLine(const std::string (&items)[4]);
  // The header line's text without its CR LF.
  static std::string headerLine();
  // A number as a results-file item: general format, blank in place of a plus.
  static std::string numberItem(double value, const std::string& decimalSeparator);

 private:
  void writeLine(const std::string (&items)[4]);

  std::string path_;
  std::string decimalSeparator_;
  std::unique_ptr<ExclusiveFile> file_;
  std::uint64_t length_ = 0;  // bytes of the whole lines written
};

}  // namespace deadwood
