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

#include "deadwood/MeasureUnits.h"
#include "deadwood/EstimateState.h"
#include "deadwood/Failure.h"
#include "deadwood/detail/TableColumns.h"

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
  // Text of some lines of a larger one (a plot of a table): lines[i] is the
  // line of the larger text that line i + 1 of bytes is, for messages.
  DataFile(std::string path, std::string bytes, std::vector<std::int64_t> lines);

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
  std::int64_t lineNumber() const { return shownLine(recordLine_); }      // where the record last read begins, from 1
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

  // The units the sizes were measured in: records read from then on hold
  // them in centimetres and metres (MeasureUnits.h). Metric by default.
  void setUnits(Units units) { units_ = units; }
  Units units() const { return units_; }

  // A row of a table: a line, or more where a quoted field holds line ends.
  struct Row {
    std::size_t begin = 0, end = 0;  // in the text, without the line end
    std::int64_t line = 0;           // its first line
  };
  // The plots of a table with a plot column, in the order they first appear;
  // a plot named only on rows without a piece is a plot all the same.
  struct Plot {
    std::string name;  // empty: the rows that name no plot
    std::int64_t firstLine = 0;
    std::string transect;  // its transect length as written; empty: none given
    std::int64_t transectLine = 0;  // where the transect length is first given
    std::string stratum;   // its stratum as written; empty: none given
    std::int64_t stratumLine = 0;  // where the stratum is first given
    std::vector<Row> rows;
    std::string slope;  // per cent as written, of a table without a «Трансекта» column; empty: level
    std::int64_t slopeLine = 0;
    // A transect of a table with a «Трансекта» column: its own length and
    // slope, each given once, and its rows.
    struct Transect {
      std::string id;  // as written
      std::int64_t firstLine = 0;
      std::string length;  // as written; empty: none given
      std::int64_t lengthLine = 0;
      std::string slope;  // per cent as written; empty: level
      std::int64_t slopeLine = 0;
      std::vector<Row> rows;
    };
    std::vector<Transect> transects;  // in the order first met; empty without the column
    // Why the plot cannot be estimated (a second transect length or stratum,
    // rows naming no plot), naming the line; empty: it can.
    std::string error;
    // What its reader is told, naming lines (another spelling of the same
    // plot number).
    std::vector<std::string> warnings;
  };
  // A plot's faults are its own (Plot::error): the other plots stay.
  std::vector<Plot> plots() const;
  // The transect length and stratum of a table without a plot column, the
  // file a plot of its own: the ones its rows give; empty without the
  // columns. Throws Failure naming the line where a row gives another.
  Plot wholeFile() const;
  // The text of one plot: the header and the plot's rows, with the line of
  // the table each of its lines is, so that messages name the table's lines.
  struct PlotText {
    std::string text;
    std::vector<std::int64_t> lines;
  };
  PlotText plotText(const Plot& plot) const;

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
  // The line of the whole text that line l is.
  std::int64_t shownLine(std::int64_t l) const;
  std::size_t rowEnd(std::size_t from) const;
  void consumeRow(std::size_t& pos, std::int64_t& line) const;
  [[noreturn]] void failLine(std::int64_t line, const std::string& what) const;
  [[noreturn]] void failField(std::size_t index, std::int64_t line, const std::string& what) const;

  std::string path_;
  std::string shown_;  // path_ as messages show it
  std::string text_;  // UTF-8
  char separator_ = ',';
  std::string header_;
  std::int64_t headerLine_ = 0;
  std::vector<std::int64_t> lines_;  // see the constructor; empty: the text's own
  std::int64_t shapeLine_ = 0;  // the line the separator was decided from
  bool separatorAssumed_ = false;  // that line held none: the comma by default

  std::size_t start_ = 0;  // first character after a header
  std::int64_t startLine_ = 1;
  std::size_t pos_ = 0;
  std::int64_t line_ = 1;  // of pos_
  std::int64_t recordNumber_ = 0;
  Units units_ = Units::Metric;
  std::int64_t recordLine_ = 0;
  std::vector<Field> fields_;  // of the record being read, kept for its storage

  // Takes a row into its transect of plot (a table with a «Трансекта»
  // column); why it cannot be, without the line; empty: it can.
  std::string transectRow(Plot& plot, const std::vector<std::string_view>& fields, const Row& row,
                          std::int64_t shownLine, bool piece, const std::string& whose) const;
  void readTableRecord(DebrisRecord& record);
  void convertFields(DebrisRecord& record);
  void inMetricUnits(DebrisRecord& record) const;
  bool holdsNoPiece(std::string_view line) const;
  void refuseShiftedByDecimalComma(const std::vector<Field>& row, std::int64_t line) const;
  std::optional<TableColumns> columns_;
  std::string plot_, decay_;
};

}  // namespace deadwood
