// A study of several plots in one call: the table (--csv) holds the numbers of
// the JSON bit for bit, in both its forms, and the summary (--summary) those
// of the plots that succeeded.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Fixtures.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Rows of fields, as a CSV reader takes them: quoted fields may hold the
// separator, doubled quotes and line ends.
std::vector<std::vector<std::string>> readCsv(const std::string& text, char separator) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') row.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else row.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      row.emplace_back();
    } else if (c == '\n') {
      rows.push_back(std::move(row));
      row.assign(1, "");
    } else {
      row.back() += c;
    }
  }
  EXPECT_FALSE(quoted) << "a quote left open";
  EXPECT_EQ(row, std::vector<std::string>(1)) << "no line end after the last row";
  return rows;
}

// A table cell as a number; the decimal-comma form read back with '.'.
double number(std::string cell, bool decimalComma) {
  if (decimalComma) {
    EXPECT_EQ(cell.find('.'), std::string::npos) << cell;
    for (char& c : cell)
      if (c == ',') c = '.';
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  EXPECT_TRUE(ec == std::errc{} && end == cell.data() + cell.size()) << "not a number: " << cell;
  return value;
}

// Where each column's value stands in a file's JSON object.
const std::pair<const char*, json::json_pointer> columnsInJson[] = {
    {"seed", json::json_pointer("/seed")},
    {"length", json::json_pointer("/parameters/length")},
    {"conifer", json::json_pointer("/parameters/conifer")},
    {"deciduous", json::json_pointer("/parameters/deciduous")},
    {"carbon_fraction", json::json_pointer("/parameters/carbon_fraction")},
    {"runs", json::json_pointer("/parameters/runs")},
    {"records", json::json_pointer("/records")},
    {"deciduous_records", json::json_pointer("/species/deciduous")},
    {"conifer_records", json::json_pointer("/species/conifer")},
    {"model1_carbon", json::json_pointer("/model1/carbon")},
    {"model1_pieces", json::json_pointer("/model1/pieces")},
    {"model1_volume", json::json_pointer("/model1/volume")},
    {"model1_surface", json::json_pointer("/model1/surface")},
    {"model2_carbon", json::json_pointer("/model2/carbon")},
    {"model2_volume", json::json_pointer("/model2/volume")},
    {"model2_surface", json::json_pointer("/model2/surface")},
    {"model2_pieces", json::json_pointer("/model2/pieces")},
    {"model2_carbon_sd", json::json_pointer("/model2/sd/carbon")},
    {"model2_carbon_q025", json::json_pointer("/model2/q025/carbon")},
    {"model2_carbon_q975", json::json_pointer("/model2/q975/carbon")},
    {"model2_volume_sd", json::json_pointer("/model2/sd/volume")},
    {"model2_volume_q025", json::json_pointer("/model2/q025/volume")},
    {"model2_volume_q975", json::json_pointer("/model2/q975/volume")},
    {"model2_surface_sd", json::json_pointer("/model2/sd/surface")},
    {"model2_surface_q025", json::json_pointer("/model2/q025/surface")},
    {"model2_surface_q975", json::json_pointer("/model2/q975/surface")},
    {"model2_pieces_sd", json::json_pointer("/model2/sd/pieces")},
    {"model2_pieces_q025", json::json_pointer("/model2/q025/pieces")},
    {"model2_pieces_q975", json::json_pointer("/model2/q975/pieces")},
    // After the error column, which keeps its place.
    {"model1_carbon_se", json::json_pointer("/model1/se/carbon")},
    {"model1_carbon_ci_low", json::json_pointer("/model1/ci95/carbon/0")},
    {"model1_carbon_ci_high", json::json_pointer("/model1/ci95/carbon/1")},
    {"model1_volume_se", json::json_pointer("/model1/se/volume")},
    {"model1_volume_ci_low", json::json_pointer("/model1/ci95/volume/0")},
    {"model1_volume_ci_high", json::json_pointer("/model1/ci95/volume/1")},
    {"model1_surface_se", json::json_pointer("/model1/se/surface")},
    {"model1_surface_ci_low", json::json_pointer("/model1/ci95/surface/0")},
    {"model1_surface_ci_high", json::json_pointer("/model1/ci95/surface/1")},
    {"model1_pieces_se", json::json_pointer("/model1/se/pieces")},
    {"model1_pieces_ci_low", json::json_pointer("/model1/ci95/pieces/0")},
    {"model1_pieces_ci_high", json::json_pointer("/model1/ci95/pieces/1")},
};
// The error column's place: after the columns the table first had, the
// plot and the study's settings among them, and the warnings.
constexpr std::size_t errorColumn = 34;

// Text columns: the JSON's array of texts, joined by commas.
const std::pair<const char*, json::json_pointer> textColumnsInJson[] = {
    {"deciduous_codes", json::json_pointer("/parameters/deciduous_codes")},
};

class CliStudy : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("a.txt", PlotA);
    dir.write("b;2.txt", PlotB);  // the decimal-comma form's separator in its name
    dir.write("c,3.txt", "Х,33.5,21,7.2\nЛ,14,9,3.3\nЛ,22.1,15,5\n");
  }
  // Three plots and a missing file, several runs each; the table and JSON Lines of one call.
  CliRun study(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--json", "--seed", "11", "-n", "4", "--conifer", "0,45",
                                  "a.txt", "missing.txt", "b;2.txt", "c,3.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runCli(dir.path(), args);
  }
  static std::vector<json> objects(const CliRun& run) {
    std::vector<json> out;
    for (const std::string& line : lines(run.out)) out.push_back(json::parse(line));
    return out;
  }
  void expectTableHoldsTheJson(const std::string& table, const std::vector<json>& files, bool decimalComma) {
    const auto rows = readCsv(table, decimalComma ? ';' : ',');
    ASSERT_EQ(rows.size(), files.size() + 1);
    const auto& header = rows[0];
    EXPECT_EQ(header.front(), "file");
    EXPECT_EQ(header.at(errorColumn), "error");
    // file, plot, densities, warnings, error; edge and model 2's interval (3 × 4); model 2's reason;
    // the transects and model 1's error between them (4)
    EXPECT_EQ(header.size(), std::size(columnsInJson) + std::size(textColumnsInJson) + 5 + 13 + 1 + 5);
    for (std::size_t f = 0; f < files.size(); ++f) {
      const auto& row = rows[f + 1];
      const json& j = files[f];
      SCOPED_TRACE(j["file"].get<std::string>());
      ASSERT_EQ(row.size(), header.size());
      EXPECT_EQ(row.front(), j["file"]);
      for (std::size_t c = 1; c < header.size(); ++c) {
        if (c == errorColumn) continue;
        const std::string& column = header[c];
        SCOPED_TRACE(column);
        const auto textColumn = std::find_if(std::begin(textColumnsInJson), std::end(textColumnsInJson),
                                       [&](const auto& entry) { return column == entry.first; });
        if (column == "plot") {
          EXPECT_EQ(row[c], j.value("plot", ""));
          continue;
        }
        if (column == "edge") {
          EXPECT_EQ(row[c], "clip");  // the JSON names a rule only when it is not the window's
          EXPECT_FALSE(j.contains("/parameters/edge"_json_pointer));
          continue;
        }
        if (column.starts_with("model2_") &&
            (column.ends_with("_se") || column.ends_with("_ci_low") || column.ends_with("_ci_high"))) {
          EXPECT_EQ(row[c], "");  // no replicates asked for
          EXPECT_FALSE(j.contains("/model2/se"_json_pointer));
          continue;
        }
        if (column == "model2_reason") {
          EXPECT_EQ(row[c], "");  // model 2 ran on every plot
          EXPECT_FALSE(j.contains("model2_reason"));
          continue;
        }
        if (column == "transects" || column.ends_with("_se_transects")) {
          EXPECT_EQ(row[c], "");  // no transect column
          EXPECT_FALSE(j.contains("transects"));
          EXPECT_FALSE(j.contains("/model1/se_transects"_json_pointer));
          continue;
        }
        if (column == "densities") {
          EXPECT_EQ(row[c], "");  // none given
          EXPECT_FALSE(j.contains("/parameters/densities"_json_pointer));
          continue;
        }
        if (column == "warnings") {
          std::string joined;
          for (const json& w : j.value("warnings", json::array())) {
            if (!joined.empty()) joined += " | ";
            joined += w.get<std::string>();
          }
          EXPECT_EQ(row[c], joined);
          continue;
        }
        if (textColumn != std::end(textColumnsInJson)) {
          std::string joined;
          for (const json& item : (j.contains("error") ? files[0] : j).at(textColumn->second)) {
            if (!joined.empty()) joined += ',';
            joined += item.get<std::string>();
          }
          EXPECT_EQ(row[c], joined);
          continue;
        }
        const auto at = std::find_if(std::begin(columnsInJson), std::end(columnsInJson),
                                     [&](const auto& entry) { return column == entry.first; });
        ASSERT_NE(at, std::end(columnsInJson));
        const bool parameter = at->second.to_string().starts_with("/parameters/");
        if (j.contains("error") && !parameter) {
          EXPECT_EQ(row[c], "");
          continue;
        }
        const json& value = j.contains("error") ? files[0].at(at->second) : j.at(at->second);
        ASSERT_TRUE(value.is_number()) << value.dump();
        std::string text = value.dump();
        if (decimalComma) std::replace(text.begin(), text.end(), '.', ',');
        EXPECT_EQ(row[c], text);
        EXPECT_EQ(bits(number(row[c], decimalComma)), bits(value.get<double>()));
      }
      EXPECT_EQ(row.at(errorColumn), j.contains("error") ? j["error"].get<std::string>() : "");
    }
  }
  TempDir dir;
};

TEST_F(CliStudy, TableHoldsTheJsonsNumbersBitForBit) {
  const CliRun run = study({"--csv", "t.csv"});
  EXPECT_EQ(run.status, 1);  // the missing file
  const auto files = objects(run);
  ASSERT_EQ(files.size(), 4u);
  const std::string table = dir.read("t.csv");
  ASSERT_FALSE(table.starts_with("\xEF\xBB\xBF"));
  expectTableHoldsTheJson(table, files, false);
  EXPECT_NE(table.find("\n\"c,3.txt\","), std::string::npos) << table;
}

TEST_F(CliStudy, DecimalCommaFormReadsBackToTheSameNumbers) {
  const CliRun run = study({"--csv", "t.csv", "--decimal-comma"});
  EXPECT_EQ(run.status, 1);
  const std::string table = dir.read("t.csv");
  ASSERT_TRUE(table.starts_with("\xEF\xBB\xBF")) << table.substr(0, 20);
  expectTableHoldsTheJson(table.substr(3), objects(run), true);
  EXPECT_NE(table.find("\n\"b;2.txt\";"), std::string::npos) << table;
}

TEST_F(CliStudy, TableOnStandardOutputIsAllThatIsThere) {
  const CliRun json = study({"--csv", "t.csv"});
  std::vector<std::string> args{"--seed", "11", "-n", "4", "--conifer", "0,45", "--csv", "-",
                                "a.txt", "missing.txt", "b;2.txt", "c,3.txt"};
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, dir.read("t.csv"));
  EXPECT_EQ(run.err, "deadwood-cli: missing.txt: Не удалось открыть файл данных missing.txt: нет такого файла или папки\n");
}

TEST_F(CliStudy, SummaryTakesThePlotsThatSucceeded) {
  const CliRun run = study({"--summary-csv", "s.csv"});
  EXPECT_EQ(run.status, 1);
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 5u);
  const json summary = all.back().at("summary");
  std::vector<json> plots;
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (!all[i].contains("error")) plots.push_back(all[i]);
  ASSERT_EQ(plots.size(), 3u);
  EXPECT_EQ(summary["files"], 4);
  EXPECT_EQ(summary["plots"], 3);
  EXPECT_EQ(summary["version"], plots[0]["version"]);
  EXPECT_EQ(summary["parameters"], plots[0]["parameters"]);

  const auto rows = readCsv(dir.read("s.csv"), ',');
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"figure", "plots", "mean", "sd", "se", "ci95_low", "ci95_high"}));
  std::vector<std::string> figures;
  for (std::size_t i = 1; i < rows.size(); ++i) figures.push_back(rows[i].at(0));
  EXPECT_EQ(figures, (std::vector<std::string>{"model1_carbon", "model1_pieces", "model1_volume", "model1_surface",
                                               "model2_carbon", "model2_volume", "model2_surface", "model2_pieces",
                                               "model2_minus_model1_carbon", "model2_over_model1_carbon",
                                               "model2_minus_model1_volume", "model2_over_model1_volume",
                                               "model2_minus_model1_surface", "model2_over_model1_surface",
                                               "model2_minus_model1_pieces", "model2_over_model1_pieces"}));
  EXPECT_EQ(summary["design"], "srs");
  // The models side by side: the mean of the plots' paired differences and
  // ratios, the table's rows the same numbers.
  for (const char* quantity : {"carbon", "volume", "surface", "pieces"}) {
    SCOPED_TRACE(quantity);
    double difference = 0, ratio = 0;
    for (const json& p : plots) {
      const double m1 = p["model1"][quantity].get<double>(), m2 = p["model2"][quantity].get<double>();
      difference += (m2 - m1) / 3;
      ratio += (m2 / m1) / 3;
    }
    const json& pair = summary["model2_vs_model1"][quantity];
    EXPECT_NEAR(pair["difference"]["mean"].get<double>(), difference, 1e-12 * std::fabs(difference));
    EXPECT_NEAR(pair["ratio"]["mean"].get<double>(), ratio, 1e-12 * ratio);
    const auto row = std::find(figures.begin(), figures.end(), std::string("model2_minus_model1_") + quantity);
    ASSERT_NE(row, figures.end());
    EXPECT_EQ(rows[1 + (row - figures.begin())][2], pair["difference"]["mean"].dump());
    EXPECT_EQ(rows[2 + (row - figures.begin())][6], pair["ratio"]["ci95"][1].dump());
  }
  for (const char* model : {"model1", "model2"})
    for (const auto& [quantity, figure] : summary[model].items()) {
      SCOPED_TRACE(std::string(model) + " " + quantity);
      // Mean and spread of the three plots' values, here in the order of the files.
      double sum = 0;
      for (const json& p : plots) sum += p[model][quantity].get<double>();
      const double mean = sum / 3;
      double squares = 0;
      for (const json& p : plots) squares += std::pow(p[model][quantity].get<double>() - mean, 2);
      const double sd = std::sqrt(squares / 2);
      EXPECT_EQ(bits(figure["mean"].get<double>()), bits(mean));
      EXPECT_NEAR(figure["sd"].get<double>(), sd, 1e-12 * sd);
      EXPECT_NEAR(figure["se"].get<double>(), sd / std::sqrt(3), 1e-12 * sd);
      // t(0.975, 2) = 4.302652729749464
      EXPECT_NEAR(figure["ci95"][0].get<double>(), mean - 4.302652729749464 * sd / std::sqrt(3), 1e-9 * sd);
      EXPECT_NEAR(figure["ci95"][1].get<double>(), mean + 4.302652729749464 * sd / std::sqrt(3), 1e-9 * sd);

      // The summary's table: the same numbers, a row per figure.
      const auto row = std::find(figures.begin(), figures.end(), std::string(model) + "_" + quantity);
      ASSERT_NE(row, figures.end());
      const auto& cells = rows[1 + (row - figures.begin())];
      EXPECT_EQ(cells[1], "3");
      EXPECT_EQ(cells[2], figure["mean"].dump());
      EXPECT_EQ(cells[3], figure["sd"].dump());
      EXPECT_EQ(cells[4], figure["se"].dump());
      EXPECT_EQ(cells[5], figure["ci95"][0].dump());
      EXPECT_EQ(cells[6], figure["ci95"][1].dump());
    }
}

TEST_F(CliStudy, SummaryOfAFiniteStandWithAPlan) {
  // Three plots of 1 ha out of 10 ha: f = 0.3.
  const CliRun run = study({"--summary", "--stand-area", "10", "--plan", "20"});
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 5u);
  const json& summary = all.back().at("summary");
  EXPECT_EQ(summary["design"], "srs-finite");
  EXPECT_EQ(summary["stand_area"], 10);
  EXPECT_NEAR(summary["sampled_fraction"].get<double>(), 0.3, 1e-15);
  for (const char* model : {"model1", "model2"})
    for (const auto& [quantity, figure] : summary[model].items()) {
      SCOPED_TRACE(std::string(model) + " " + quantity);
      const double sd = figure["sd"].get<double>(), mean = figure["mean"].get<double>();
      EXPECT_NEAR(figure["se"].get<double>(), sd / std::sqrt(3) * std::sqrt(0.7), 1e-12 * sd);
      const json& plan = summary["plan"][model][quantity];
      EXPECT_NEAR(plan["cv"].get<double>(), sd / mean, 1e-12);
      // No more plots than the stand holds.
      EXPECT_GE(plan["plots"].get<int>(), 2);
      EXPECT_LE(plan["plots"].get<int>(), 10);
    }
  EXPECT_EQ(summary["plan"]["half_width"], 20);
  for (const char* quantity : {"carbon", "volume", "surface", "pieces"})
    EXPECT_TRUE(summary["plan"]["runs"][quantity].is_number_integer()) << quantity;
}

TEST_F(CliStudy, SummaryOfOnePlotHasAMeanOnly) {
  const CliRun run = runCli(dir.path(), {"--json", "--summary", "--seed", "3", "a.txt", "missing.txt"});
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 3u);
  const json& carbon = all.back()["summary"]["model1"]["carbon"];
  EXPECT_EQ(carbon["mean"], all[0]["model1"]["carbon"]);
  EXPECT_TRUE(carbon["sd"].is_null());
  EXPECT_TRUE(carbon["se"].is_null());
  EXPECT_EQ(carbon["ci95"], json::parse("[null,null]"));
}

TEST_F(CliStudy, AResultsFilePassedByIsNoPlot) {
  ASSERT_EQ(runCli(dir.path(), {"--results", "--seed", "3", "a.txt"}).status, 0);
  const CliRun run = runCli(dir.path(), {"--json", "--summary", "--csv", "t.csv", "--seed", "3", "a.txt", "Carbon_a.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto rows = readCsv(dir.read("t.csv"), ',');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "a.txt");
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back()["summary"]["files"], 1);
  EXPECT_EQ(all.back()["summary"]["plots"], 1);
}

TEST_F(CliStudy, SummaryBlockCountsInRussian) {
  for (const auto& [files, heading] : {std::pair<std::vector<std::string>, std::string>{
                                           {"a.txt"}, "Сводка по участкам: обработано 1 из 1 участка"},
                                       {{"a.txt", "missing.txt"}, "Сводка по участкам: обработано 1 из 2 участков"}}) {
    std::vector<std::string> args{"--summary", "--seed", "3"};
    args.insert(args.end(), files.begin(), files.end());
    const auto out = lines(runCli(dir.path(), args).out);
    EXPECT_NE(std::find(out.begin(), out.end(), heading), out.end()) << heading;
  }
}

TEST_F(CliStudy, SummaryBlockFollowsTheFilesBlocks) {
  const CliRun run = runCli(dir.path(), {"--summary", "--seed", "3", "a.txt", "missing.txt", "c,3.txt"});
  EXPECT_EQ(run.status, 1);
  const auto out = lines(run.out);
  const auto at = std::find(out.begin(), out.end(), "Сводка по участкам: обработано 2 из 3 участков");
  ASSERT_NE(at, out.end()) << run.out;
  // After both files' blocks, and the last thing written.
  EXPECT_EQ(std::count(out.begin(), at, "Модель 1"), 2);
  // The figures, then model 2 against model 1: a head, two captions, eight rows.
  EXPECT_EQ(out.end() - at, 23);
  EXPECT_NE(at[1].find("среднее"), std::string::npos) << at[1];
  EXPECT_EQ(at[2], "Модель 1");
  EXPECT_TRUE(at[3].starts_with("  Углерод (тС/га) ")) << at[3];
}

}  // namespace
}  // namespace deadwood::testing

namespace deadwood::testing {
namespace {

struct TableFault {
  std::string name;
  std::vector<std::string> args;
  std::string err;
  bool filesRun;  // the fault shows only after the files
};

void PrintTo(const TableFault& c, std::ostream* os) { *os << c.name; }

const TableFault tableFaults[] = {
    // In Russian under any locale (the tests run with LC_ALL=C).
    {"NoSuchFolder", {"--csv", "nowhere/t.csv"},
     "deadwood-cli: --csv: не удалось создать таблицу \"nowhere/t.csv\": нет такой папки\n", false},
    {"SummaryNoSuchFolder", {"--summary-csv", "nowhere/s.csv"},
     "deadwood-cli: --summary-csv: не удалось создать таблицу \"nowhere/s.csv\": нет такой папки\n", false},
    {"FolderIsAFile", {"--csv", "a.txt/t.csv"},
     "deadwood-cli: --csv: не удалось создать таблицу \"a.txt/t.csv\": нет такой папки\n", false},
};

class CliTableFault : public ::testing::TestWithParam<TableFault> {};

TEST_P(CliTableFault, IsAFailureNamingTheTable) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--json", "--seed", "1", "a.txt"});
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, GetParam().err);
  // A table that cannot be made stops the batch before its first file.
  EXPECT_EQ(lines(run.out).size(), GetParam().filesRun ? 2u : 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliTableFault, ::testing::ValuesIn(tableFaults),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::testing
