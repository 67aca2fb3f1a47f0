#include "Study.h"

#include <cerrno>
#include <cstring>

#include "PlotFigures.h"
#include "SummaryOutput.h"
#include "deadwood/Failure.h"

namespace deadwood::cli {

// A table file, or standard output for "-"; every write checked, so a full
// disk is an error and not a short table.
class Study::Table {
 public:
  Table(const std::string& path, std::FILE* out, const char* option) : path_(path), option_(option) {
    if (path == "-") {
      file_ = out;
      return;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) fail("не удалось создать");
    owned_ = true;
  }
  ~Table() {
    if (owned_ && file_) std::fclose(file_);
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  void write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
      fail("не удалось записать");
  }
  void close() {
    if (!owned_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) fail("не удалось записать");
  }

 private:
  [[noreturn]] void fail(const char* what) {
    const int error = errno;
    const std::string target = path_ == "-" ? "в стандартный вывод" : "\"" + path_ + "\"";
    throw Failure(std::string(option_) + ": " + what + " таблицу " + target + ": " + std::strerror(error));
  }
  std::string path_;
  const char* option_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

Study::Study(const Options& o, std::FILE* out) : options_(o), out_(out) {
  style_.decimalComma = o.decimalComma;
  ownsOut_ = o.csvPath == "-" || o.summaryCsvPath == "-";
  if (o.csvPath) {
    table_ = std::make_unique<Table>(*o.csvPath, out, "--csv");
    table_->write(csvStart(style_));
    table_->write(csvHeader(style_));
  }
  if (o.summaryCsvPath) summaryTable_ = std::make_unique<Table>(*o.summaryCsvPath, out, "--summary-csv");
}

Study::~Study() = default;

StudySummary Study::summary() const { return summarise(plots_, files_, options_.parameters); }

void Study::add(std::string_view file, const FileResult& result) {
  ++files_;
  if (table_) table_->write(csvRow(file, result, style_));
  if (!options_.summary) return;
  // The runs are not needed any more; a long study keeps only its figures.
  FileResult kept;
  kept.results = result.results;
  plots_.push_back(kept);
}

void Study::addFailure(std::string_view file, std::string_view message) {
  ++files_;
  if (table_) table_->write(csvErrorRow(file, options_.parameters, message, style_));
}

std::string Study::summaryForOut(const std::string& decimalSeparator) const {
  if (!options_.summary || ownsOut_) return "";
  return options_.json ? summaryJsonLine(summary()) + "\n" : summaryBlock(summary(), decimalSeparator);
}

void Study::finish() {
  if (table_) table_->close();
  if (!summaryTable_) return;
  summaryTable_->write(csvStart(style_));
  summaryTable_->write(summaryCsv(summary(), style_));
  summaryTable_->close();
}

}  // namespace deadwood::cli
