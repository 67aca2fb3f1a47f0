// The study's table in its two forms: fields quoted only where they must be,
// numbers as the JSON writes them, a failed file's row as long as the others.

#include <gtest/gtest.h>

#include <limits>

#include "CsvOutput.h"

namespace deadwood::cli {
namespace {

struct FieldCase {
  std::string name;
  std::string text;
  bool decimalComma;
  std::string field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

const FieldCase fieldCases[] = {
    {"Plain", "участок 1.txt", false, "участок 1.txt"},
    {"Comma", "a,b.txt", false, "\"a,b.txt\""},
    {"CommaUnderSemicolons", "a,b.txt", true, "a,b.txt"},
    {"Semicolon", "a;b.txt", true, "\"a;b.txt\""},
    {"SemicolonUnderCommas", "a;b.txt", false, "a;b.txt"},
    {"Quote", "пл \"7\".txt", false, "\"пл \"\"7\"\".txt\""},
    {"LineEnd", "запись 2\nполе D1", false, "\"запись 2\nполе D1\""},
    {"CarriageReturn", "a\rb", true, "\"a\rb\""},
    // A spreadsheet would take these for formulas; its own text mark keeps them text.
    {"FormulaUnderSemicolons", "=cmd.txt", true, "\"'=cmd.txt\""},
    {"PlusUnderSemicolons", "+7 участок.txt", true, "\"'+7 участок.txt\""},
    {"MinusUnderSemicolons", "-a.txt", true, "\"'-a.txt\""},
    {"AtUnderSemicolons", "@a;b.txt", true, "\"'@a;b.txt\""},
    {"FormulaUnderCommas", "=cmd.txt", false, "=cmd.txt"},
    {"MinusInside", "a-b.txt", true, "a-b.txt"},
};

class CsvText : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvText, IsQuotedWhereItMustBe) {
  std::string out;
  appendCsvText(out, GetParam().text, CsvStyle{GetParam().decimalComma});
  EXPECT_EQ(out, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvText, ::testing::ValuesIn(fieldCases),
                         [](const auto& info) { return info.param.name; });

struct NumberCase {
  std::string name;
  double value;
  std::string point, comma;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

const NumberCase numberCases[] = {
    {"Shortest", 4.932300466135971, "4.932300466135971", "4,932300466135971"},
    {"Whole", 31, "31", "31"},
    {"Negative", -0.5, "-0.5", "-0,5"},
    {"Exponent", 1.5e-7, "1.5e-07", "1,5e-07"},
    {"Single", static_cast<double>(0.492f), "0.492000013589859", "0,492000013589859"},
    {"NotFinite", std::numeric_limits<double>::quiet_NaN(), "", ""},
    {"Infinite", std::numeric_limits<double>::infinity(), "", ""},
};

class CsvNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CsvNumber, IsTheJsonFormWithTheStylesSeparator) {
  std::string point, comma;
  appendCsvNumber(point, GetParam().value, CsvStyle{false});
  appendCsvNumber(comma, GetParam().value, CsvStyle{true});
  EXPECT_EQ(point, GetParam().point);
  EXPECT_EQ(comma, GetParam().comma);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvNumber, ::testing::ValuesIn(numberCases),
                         [](const auto& info) { return info.param.name; });

std::vector<std::string> fields(const std::string& line, char separator) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == separator)
      out.emplace_back();
    else if (c != '\n')
      out.back() += c;
  }
  return out;
}

TEST(CsvTable, AFailedFileHasItsRowWithTheErrorAndNoResults) {
  for (const bool comma : {false, true}) {
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    const CsvStyle style{comma};
    const char sep = style.separator();
    const auto header = fields(csvHeader(style), sep);
    const auto row = fields(csvErrorRow("b.txt", Parameters{60, 0.5f, 0.25f, 0.5f, 3},
                                        "Не удалось открыть файл данных b.txt", style),
                            sep);
    ASSERT_EQ(row.size(), header.size());
    EXPECT_EQ(header.front(), "file");
    // The error column comes after the warnings; model 1's spread after it,
    // then model 2's edge rule and interval, then why model 2 was not run,
    // then the transects and model 1's error between them.
    const std::size_t error = 34;
    EXPECT_EQ(header.at(error), "error");
    EXPECT_EQ(header.at(error + 12), "model1_pieces_ci_high");
    EXPECT_EQ(header.at(error + 13), "edge");
    EXPECT_EQ(header.at(error + 25), "model2_pieces_ci_high");
    EXPECT_EQ(header.at(error + 26), "model2_reason");
    EXPECT_EQ(header.at(error + 27), "transects");
    EXPECT_EQ(header.back(), "model1_pieces_se_transects");
    EXPECT_EQ(row.front(), "b.txt");
    EXPECT_EQ(row.at(error), "Не удалось открыть файл данных b.txt");
    for (std::size_t i = 1; i < row.size(); ++i) {
      if (i == error) continue;
      const std::string& column = header[i];
      const bool parameter = column == "length" || column == "conifer" || column == "deciduous" ||
                             column == "carbon_fraction" || column == "runs" ||
                             column == "deciduous_codes" || column == "edge";
      EXPECT_EQ(row[i].empty(), !parameter) << column << " = " << row[i];
    }
    EXPECT_EQ(header[1], "plot");  // empty for a file of one plot
    EXPECT_EQ(row[3], "60");
    EXPECT_EQ(row[5], comma ? "0,25" : "0.25");
  }
}

TEST(CsvTable, ASingleRunHasNoSpreadButItsQuantiles) {
  study::PlotResult r;
  r.results.carbon2 = 1.25;
  r.low = r.high = study::RunQuantile{1.25, 2, 3, 4};
  const CsvStyle style;
  const auto header = fields(csvHeader(style), ',');
  const auto row = fields(csvRow("a.txt", r, style), ',');
  ASSERT_EQ(row.size(), header.size());
  const auto at = [&](const std::string& column) {
    for (std::size_t i = 0; i < header.size(); ++i)
      if (header[i] == column) return row[i];
    ADD_FAILURE() << "no column " << column;
    return std::string();
  };
  EXPECT_EQ(at("model2_carbon_sd"), "");
  EXPECT_EQ(at("model2_carbon_q025"), "1.25");
  EXPECT_EQ(at("model2_pieces_q975"), "4");
  EXPECT_EQ(at("error"), "");
}

TEST(CsvTable, OnlyTheDecimalCommaFormStartsWithAByteOrderMark) {
  EXPECT_EQ(csvStart(CsvStyle{true}), "\xEF\xBB\xBF");
  EXPECT_EQ(csvStart(CsvStyle{false}), "");
}

}  // namespace
}  // namespace deadwood::cli
