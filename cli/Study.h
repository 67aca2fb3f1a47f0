#pragma once
// What a batch gives as a study: the table of the files (--csv) and the
// summary across the plots (--summary, --summary-csv), beside the per-file
// output.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CsvOutput.h"
#include "deadwood/study/PlotResult.h"
#include "Options.h"
#include "deadwood/study/Summary.h"

namespace deadwood::cli {

class Study {
 public:
  // Starts the tables beside their places (see TableFile), so that one that
  // cannot be written, or that another call writes, stops the batch before
  // its first file. Throws Failure naming the table. A Study destroyed
  // without finish() leaves the earlier tables as they were.
  Study(const Options& options, std::FILE* out);
  ~Study();
  Study(const Study&) = delete;
  Study& operator=(const Study&) = delete;

  // A table takes standard output: the per-file blocks and lines stay off it.
  bool ownsOut() const { return ownsOut_; }

  // A data file of the study; its plots, one or a table's, come apart.
  void addFile();
  // A plot each; each throws Failure when a table cannot be written.
  void add(std::string_view file, const study::PlotResult& result);
  void addFailure(std::string_view file, std::string_view message);
  // A plot of a table that failed, with the parameters it had (its own
  // transect length where the table gives one; none where that could not
  // be read).
  void addFailure(std::string_view file, std::string_view plot, const Parameters& parameters, bool lengthRead,
                  std::string_view message);
  // What the summary puts on standard output after the files (with --json its
  // last line, otherwise a block, numbers with `decimalSeparator`); empty when
  // no summary was asked for or a table holds standard output.
  std::string summaryForOut(const std::string& decimalSeparator) const;
  // The summary's table written, each table put in place of the earlier one.
  // Throws Failure when one cannot be written; that one is not replaced.
  void finish();

 private:
  class Table;
  study::StudySummary summary() const;
  const Options& options_;
  CsvStyle style_;
  bool ownsOut_ = false;
  std::unique_ptr<Table> table_, summaryTable_;
  study::StudyCount given_;
  std::vector<study::PlotResult> plots_;  // their figures only
};

}  // namespace deadwood::cli
