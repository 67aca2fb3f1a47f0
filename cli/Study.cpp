#include "Study.h"

#include <cerrno>

#include "ConsoleText.h"
#include "deadwood/study/PlotFigures.h"
#include "SummaryOutput.h"
#include "TableFile.h"
#include "TablePath.h"
#include "deadwood/Failure.h"
#include "deadwood/SystemReason.h"

namespace deadwood::cli {

namespace {

std::string reason(int error) {
  // Creating a file in a folder that is not there, or is a file.
  if (error == ENOENT || error == ENOTDIR) return "нет такой папки";
  return systemReason(error);
}

}  // namespace

// A table file, written beside its place and put there when whole (see
// TableFile), or standard output for "-"; every write checked, so a full disk
// is an error and not a short table.
class Study::Table {
 public:
  Table(const std::string& path, std::FILE* out, const char* option, bool summary)
      : path_(path), option_(option), summary_(summary) {
    if (path == "-") {
      out_ = out;
      return;
    }
    TableFile::Outcome opened = TableFile::open(path);
    if (!opened.file) {
      if (opened.refused == TableFile::Refused::Busy)
        throw Failure(std::string(option_) + ": таблицу \"" + path_ +
                      "\" уже записывает другая программа; дождитесь, пока она закончит");
      const std::string why = opened.error == ELOOP || opened.error == EINVAL
                                  ? "на месте временного файла \"" + TableFile::temporaryPath(path) +
                                        "\" не обычный файл"
                                  : reason(opened.error);
      throw Failure(std::string(option_) + ": не удалось создать таблицу \"" + path_ + "\": " + why);
    }
    file_.emplace(std::move(*opened.file));
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Whole rows, the header first; the table is cut back to them on failure.
  void write(std::string_view rows) {
    if (out_) {
      if (!writeText(out_, rows))
        throw Failure(std::string(option_) + ": не удалось записать таблицу в стандартный вывод: " +
                      reason(errno));
      return;
    }
    if (!file_->write(rows)) incomplete(file_->error());
    whole_ += rows.size();
    if (headerDone_) ++rows_;
    headerDone_ = true;
  }
  // The new table in place of the earlier one.
  void place() {
    if (out_) return;
    if (!file_->placeAt(path_)) {
      const int error = file_->error();
      file_.reset();
      throw Failure(std::string(option_) + ": не удалось записать таблицу \"" + path_ + "\": " + reason(error) +
                    "; таблица не заменена");
    }
  }

 private:
  // The earlier table stays; the rows written, if any, are kept beside it
  // under a name of their own, unless that name holds a file of another kind.
  [[noreturn]] void incomplete(int error) {
    const std::string kept = path_ + ".incomplete";
    std::string where;
    if (rows_ > 0 && mayReplace(kept, summary_) && file_->truncate(whole_) && file_->placeAt(kept)) where = kept;
    file_.reset();
    throw Failure(std::string(option_) + ": таблица \"" + path_ + "\" неполная (" + reason(error) +
                  ") и не заменена" + (where.empty() ? "" : "; её целые строки — в \"" + where + "\""));
  }
  std::string path_;
  const char* option_;
  bool summary_;
  std::FILE* out_ = nullptr;
  std::optional<TableFile> file_;
  std::uint64_t whole_ = 0;  // bytes of whole rows
  std::size_t rows_ = 0;     // after the header
  bool headerDone_ = false;
};

Study::Study(const Options& o, std::FILE* out) : options_(o) {
  style_.decimalComma = o.decimalComma;
  ownsOut_ = o.csvPath == "-" || o.summaryCsvPath == "-";
  if (o.csvPath) {
    table_ = std::make_unique<Table>(*o.csvPath, out, "--csv", false);
    table_->write(std::string(csvStart(style_)) +
                  csvHeader(style_, o.parameters.units, study::anyCoefficientSe(o.parameters)));
  }
  if (o.summaryCsvPath) summaryTable_ = std::make_unique<Table>(*o.summaryCsvPath, out, "--summary-csv", true);
}

Study::~Study() = default;

study::StudySummary Study::summary() const {
  study::StudyDesign design{options_.standArea, options_.plan};
  design.level = options_.level;
  if (options_.strata) design.strata = &*options_.strata;
  return study::summarise(plots_, given_, options_.parameters, design);
}

void Study::addFile() { ++given_.files; }

void Study::add(std::string_view file, const study::PlotResult& result) {
  ++given_.plots;
  if (table_) table_->write(csvRow(file, result, style_));
  if (!options_.summary) return;
  // The runs are not needed any more; a long study keeps only its figures.
  study::PlotResult kept;
  kept.results = result.results;
  kept.spread = result.spread;  // for the runs a plan asks for
  kept.parameters.length = result.parameters.length;  // the plot's area, of its own transect
  kept.length = result.length;                        // as its estimate took it (a decimal)
  kept.model2Reason = result.model2Reason;            // model 2's summary is of the plots it ran on
  kept.parameters.units = result.parameters.units;    // its side in feet in US units
  kept.stratum = result.stratum;
  kept.coefficientVolumes = result.coefficientVolumes;  // the coefficients' share of the mean
  plots_.push_back(kept);
}

void Study::addFailure(std::string_view file, std::string_view message) {
  ++given_.plots;
  if (table_) table_->write(csvErrorRow(file, options_.parameters, message, style_));
}

void Study::addFailure(std::string_view file, std::string_view plot, const Parameters& parameters, bool lengthRead,
                       std::string_view message) {
  ++given_.plots;
  if (table_) table_->write(csvErrorRow(file, parameters, message, style_, plot, lengthRead));
}

std::string Study::summaryForOut(const std::string& decimalSeparator) const {
  if (!options_.summary || ownsOut_) return "";
  return options_.json ? summaryJsonLine(summary()) + "\n" : summaryBlock(summary(), decimalSeparator);
}

void Study::finish() {
  if (table_) table_->place();
  if (!summaryTable_) return;
  const std::string rows = summaryCsv(summary(), style_);
  std::size_t from = 0;
  for (std::size_t end = rows.find('\n'); end != std::string::npos; from = end + 1, end = rows.find('\n', from)) {
    const std::string_view row = std::string_view(rows).substr(from, end + 1 - from);
    if (from == 0)
      summaryTable_->write(std::string(csvStart(style_)) + std::string(row));
    else
      summaryTable_->write(row);
  }
  summaryTable_->place();
}

}  // namespace deadwood::cli
