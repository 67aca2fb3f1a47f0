#pragma once
// The study's table: a header and one row per data file, for R, pandas and
// spreadsheets. Numbers as in the JSON (shortest text that reads back to the
// same double); with a decimal comma, ';' between fields and ',' in numbers.

#include <string>
#include <vector>
#include <string_view>

#include "Parameters.h"
#include "deadwood/MeasureUnits.h"
#include "deadwood/study/PlotResult.h"

namespace deadwood::cli {

struct CsvStyle {
  bool decimalComma = false;
  char separator() const { return decimalComma ? ';' : ','; }
};

// What the file starts with: a UTF-8 byte-order mark for the decimal-comma
// form, so a spreadsheet takes the text as UTF-8; nothing otherwise.
std::string_view csvStart(CsvStyle style);

// In US units the figures' columns say their unit (model1_carbon_short_tons_per_acre).
// With coefficientErrors, the coefficients' errors after every other column
// (model1_carbon_se_coefficients, model2_carbon_se_coefficients): a call
// that gives some coefficient an error (study::anyCoefficientSe).
std::string csvHeader(CsvStyle style, Units units = Units::Metric, bool coefficientErrors = false);
// The headers of tables written before the latest columns (the transects and
// model 1's error between them; before them model 2's reason; before it
// model 2's edge and interval; before them the plot, deciduous_codes,
// densities and warnings): such a table may be replaced as well.
std::vector<std::string> earlierCsvHeaders(CsvStyle style);
// The oldest of them, before the plot column.
std::string earliestCsvHeader(CsvStyle style);
std::string csvRow(std::string_view file, const study::PlotResult& result, CsvStyle style);
// A file that failed: its name, the parameters, the message; no results.
// The length is left empty where it could not be read (a plot's own
// transect length that is not a number).
std::string csvErrorRow(std::string_view file, const Parameters& parameters, std::string_view message,
                        CsvStyle style, std::string_view plot = {}, bool lengthRead = true);

// Parts, shared with the summary's table. Each appends one field. With a
// decimal comma a text that starts with =, +, - or @ is written "'…", so that
// a spreadsheet shows it as text and does not take it for a formula.
void appendCsvText(std::string& out, std::string_view text, CsvStyle style);
void appendCsvNumber(std::string& out, double value, CsvStyle style);  // not finite: empty
void appendCsvWhole(std::string& out, double value, CsvStyle style);

}  // namespace deadwood::cli
