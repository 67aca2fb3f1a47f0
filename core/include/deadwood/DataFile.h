#pragma once
// Reader of the field data file: one record per line (a line end in place of
// a separator joins a record split over lines), four fields each (species
// code, D1, D2, length), separated by commas, or by semicolons or tabs as
// spreadsheets save them, with or without a header line. A header that
// names its columns (TableColumns.h) is read by name: the four in any order,
// beside a plot, a decay class, a transect length and columns passed over.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/EstimateState.h"
#include "deadwood/Failure.h"
#include "deadwood/TableColumns.h"

namespace deadwood {

// A results file of this program given as data: it begins with the results
// header. Told apart so that a batch over a folder can pass it by.
class ResultsFileAsData : public Failure {
 public:
  using Failure::Failure;
};

class DataFile {
 public:
  // Reads the whole file once (readDataBytes); throws Failure when it cannot
  // be opened or read, or its text is in no one encoding.
  explicit DataFile(std::string path);
  // Reads from text already in memory; path only names it in messages.
  DataFile(std::string path, std::string bytes);

  // Back to the first record, for the second pass: the same text again, so a
  // file replaced on disk in between cannot give the passes different data.
  void rewind();

  // Replaces record with the next record; throws Failure naming the line
  // (and record and field) when a line does not hold one record, the file
  // ends inside a record or a field is malformed.
  void readRecord(DebrisRecord& record);
  // True when nothing but blank lines is left.
  bool atEnd() const;

  const std::string& path() const { return path_; }
  std::int64_t recordNumber() const { return recordNumber_; }  // of the record last read, from 1
  std::int64_t lineNumber() const { return recordLine_; }      // where the record last read begins, from 1
  char separator() const { return separator_; }
  const std::string& header() const { return header_; }  // the header line as written; empty when none
  // "Файл данных <path>, строка <l>, запись <n>": where the last record stands, for messages.
  std::string where() const;

  // A header that names its columns in another order or beside others
  // (plot, decay class, notes…): the columns found; none for a file of four
  // columns in their order, with or without a header.
  const std::optional<TableColumns>& columns() const { return columns_; }
  // Of the record last read, from the table's columns; empty without them.
  const std::string& plot() const { return plot_; }
  const std::string& decay() const { return decay_; }

  // The plots of a table with a plot column, in the order they first appear;
  // a plot named only on rows without a piece is a plot all the same.
  struct Plot {
    std::string name;
    std::int64_t firstLine = 0;
    std::string transect;  // its transect length as written; empty: none given
    std::string stratum;   // its stratum as written; empty: none given
    std::int64_t stratumLine = 0;  // where the stratum is first given
    std::vector<std::size_t> lines;  // its rows, as indices into the table's lines
  };
  // Throws Failure naming the line where a row names no plot or a plot's
  // transect length or stratum differs from the one given before.
  std::vector<Plot> plots() const;
  // The stratum of a table without a plot column, the file a plot of its own:
  // the one its rows give; empty without the column. Throws Failure naming
  // the line where a row gives another.
  Plot wholeFileStratum() const;
  // The text of one plot: the header and the plot's rows, every other line
  // left blank so that messages name the lines of the whole table.
  std::string plotText(const Plot& plot) const;

 private:
  struct Field {
    std::string text;
    bool quoted = false;
    std::int64_t line = 0;
  };

  void decideShape();
  bool beginsALaterLine(std::string_view code, std::size_t from) const;
  std::string_view restOfLine(std::size_t from) const;
  std::string_view restOfLine() const { return restOfLine(pos_); }
  // Moves pos past the blank lines there, counting them in line; false at the
  // end of the text.
  bool skipBlankLines(std::size_t& pos, std::int64_t& line) const;
  bool skipBlankLines() { return skipBlankLines(pos_, line_); }
  void consumeLineEnd(std::size_t& pos, std::int64_t& line) const;
  void consumeLineEnd() { consumeLineEnd(pos_, line_); }
  void readLine(std::vector<Field>& fields, std::size_t firstIndex);
  [[noreturn]] void failLine(std::int64_t line, const std::string& what) const;
  [[noreturn]] void failField(std::size_t index, std::int64_t line, const std::string& what) const;

  std::string path_;
  std::string shown_;  // path_ as messages show it
  std::string text_;  // UTF-8
  char separator_ = ',';
  std::string header_;
  std::int64_t shapeLine_ = 0;  // the line the separator was decided from
  bool separatorAssumed_ = false;  // that line held none: the comma by default

  std::size_t start_ = 0;  // first character after a header
  std::int64_t startLine_ = 1;
  std::size_t pos_ = 0;
  std::int64_t line_ = 1;  // of pos_
  std::int64_t recordNumber_ = 0;
  std::int64_t recordLine_ = 0;
  std::vector<Field> fields_;  // of the record being read, kept for its storage

  void readTableRecord(DebrisRecord& record);
  void convertFields(DebrisRecord& record);
  bool holdsNoPiece(std::string_view line) const;
  std::optional<TableColumns> columns_;
  std::string plot_, decay_;
};

}  // namespace deadwood
