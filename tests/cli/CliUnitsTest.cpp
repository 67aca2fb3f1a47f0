// --units us: a plot measured in inches and feet gives the figures of the
// same plot entered in centimetres and metres, per acre in US units, under
// keys, columns and labels that say so.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

// 24-ft transects, diameters in whole inches, lengths in feet.
const std::string UsPlot =
    "Порода;D1;D2;Длина;Длина трансекты\n"
    "Е;8;4;10;24\n"
    "Л;12;5;6.5;24\n"
    "Е;6;3;4;24\n"
    "Е;16;9;14;24\n";
// The same pieces converted by hand: 1 in = 2.54 cm, 1 ft = 0.3048 m (24 ft = 7.3152 m).
const std::string MetricPlot =
    "Порода;D1;D2;Длина;Длина трансекты\n"
    "Е;20.32;10.16;3.048;7.3152\n"
    "Л;30.48;12.7;1.9812;7.3152\n"
    "Е;15.24;7.62;1.2192;7.3152\n"
    "Е;40.64;22.86;4.2672;7.3152\n";

// The factors from the definitions, by hand: 1 acre = 4046.8564224 m²,
// 1 short ton = 907.18474 kg, 1 ft = 0.3048 m.
constexpr double HaPerAcre = 4046.8564224 / 10000;
// Multipliers from a metric figure per hectare to the US figure per acre, keyed by the metric JSON
// key. Carbon is 1.10231 short tons per tonne times 0.404686 ha per acre, so 10 t/ha becomes about
// 4.461. The exact comparisons below multiply by these finished products in a single step;
// regrouping the arithmetic here can move the last bit and break them.
const std::map<std::string, double> Factors = {
    {"carbon", (1000 / 907.18474) * HaPerAcre},
    {"volume", HaPerAcre / (0.3048 * 0.3048 * 0.3048)},
    {"surface", HaPerAcre / (0.3048 * 0.3048)},
    {"pieces", HaPerAcre},
};
// Must hold the same keys as Factors: the lookups use at(), which throws for a quantity that has a
// factor but no US name.
const std::map<std::string, std::string> UsKeys = {
    {"carbon", "carbon_short_tons_per_acre"},
    {"volume", "volume_ft3_per_acre"},
    {"surface", "surface_ft2_per_acre"},
    {"pieces", "pieces_per_acre"},
};

// More than one line, or none, is a recorded failure but not a stop. With no line at all a null
// json is returned, because front() of an empty vector is undefined; callers then stop at their
// own ASSERT_TRUE(contains(...)), which is false for null.
json onlyLine(const CliRun& run) {
  const auto all = objects(run);
  EXPECT_EQ(all.size(), 1u) << run.err;
  return all.empty() ? json() : all.front();
}

// Every number of the metric object against the US one: under a quantity's
// key (or inside one: its se, its interval) times its factor, to the bit; any
// other number (drawn, replicates) as it is. Counts the numbers compared.
int expectConverted(const json& metric, const json& us, const std::string& quantity, const std::string& at) {
  // A leaf. The quantity is the nearest one named on the way down, and it is empty when none was,
  // as for a count of replicates, which must then be equal in both units.
  if (metric.is_number()) {
    EXPECT_TRUE(us.is_number()) << at;
    // get<double>() throws on a value that is not a number, so the mismatch is recorded and the
    // leaf goes uncounted.
    if (!us.is_number()) return 0;
    // One multiplication, compared with EXPECT_EQ: the program has to convert the finished metric
    // figure in the same way, since converting at an earlier stage could round differently.
    const double expected = quantity.empty() ? metric.get<double>() : metric.get<double>() * Factors.at(quantity);
    EXPECT_EQ(us.get<double>(), expected) << at;
    return 1;
  }
  int compared = 0;
  // Elements of an array inherit the quantity: both bounds of an interval found under carbon take
  // the carbon factor.
  if (metric.is_array()) {
    EXPECT_EQ(us.size(), metric.size()) << at;
    // Bounded by both sizes, so that a length mismatch, already recorded above, does not lead to
    // an index past the end of the shorter array.
    for (std::size_t i = 0; i < metric.size() && i < us.size(); ++i)
      compared += expectConverted(metric[i], us[i], quantity, at + "[" + std::to_string(i) + "]");
    return compared;
  }
  // Equal sizes, together with finding each metric key's counterpart below, leave no room for an
  // additional key in the US object, since different metric keys map to different US keys.
  EXPECT_EQ(us.size(), metric.size()) << at;
  for (const auto& [key, value] : metric.items()) {
    // Only the keys of Factors are renamed. Others, such as se or mean, keep their name in both
    // outputs and pass on the quantity they were reached under.
    const bool isQuantity = Factors.count(key) > 0;
    const std::string usKey = isQuantity ? UsKeys.at(key) : key;
    EXPECT_TRUE(us.contains(usKey)) << at << "." << usKey;
    // Catches a quantity still written under its metric name, which would leave a reader with the
    // wrong unit. Keys that are no quantity are meant to be the same in both, hence the second
    // condition.
    EXPECT_FALSE(us.contains(key) && isQuantity) << at << "." << key << ": a metric key in US units";
    // The metric name is passed down, not usKey, because Factors is looked up by it. The test for
    // presence comes first because operator[] on a const json must not be given an absent key.
    if (us.contains(usKey)) compared += expectConverted(value, us[usKey], isQuantity ? key : quantity, at + "." + usKey);
  }
  // The count lets a caller state how many numbers it expects, so a comparison that met an empty
  // object cannot pass unnoticed.
  return compared;
}

// The other tests take their expected values from Factors, so the table itself is held against
// independently written numbers here.
TEST(CliUnits, TheFactorsAreThePublishedOnes) {
  // 1 t/ha = 0.4461 short tons/acre, 1 m³/ha = 14.29 ft³/acre, 1 m²/ha = 4.356 ft²/acre.
  EXPECT_NEAR(Factors.at("carbon"), 0.446089561, 1e-9);
  // 0.40468564224 ha per acre divided by 0.028316846592 m³ per cubic foot.
  EXPECT_NEAR(Factors.at("volume"), 14.2913386, 1e-7);
  EXPECT_NEAR(Factors.at("surface"), 4.356, 1e-12);
  // A count has no unit of its own, so only the area changes: 100 pieces per hectare are about
  // 40.5 per acre.
  EXPECT_NEAR(Factors.at("pieces"), 0.40468564224, 1e-15);
}

// Both runs share the seed, the number of runs and the bootstrap size, so model 2 draws alike and
// differs only by the conversion. Equality to the bit also relies on the program turning 8 in into
// the same double as it reads from 20.32, and so on for the other entries.
TEST(CliUnits, A24FootPlotIsTheMetricPlotConvertedToTheBit) {
  TempDir dir;
  dir.write("us.txt", UsPlot);
  dir.write("m.txt", MetricPlot);
  const std::vector<std::string> args{"--json", "--seed", "11", "-n", "3", "--bootstrap", "20"};
  auto usArgs = args, metricArgs = args;
  usArgs.insert(usArgs.end(), {"--units", "us", "us.txt"});
  metricArgs.push_back("m.txt");
  const json us = onlyLine(runCli(dir.path(), usArgs));
  const json metric = onlyLine(runCli(dir.path(), metricArgs));
  // Fatal, because the lines below index model1 through a const json, where an absent key is
  // undefined behaviour.
  ASSERT_TRUE(us.contains("model1")) << us.dump();
  ASSERT_TRUE(metric.contains("model1")) << metric.dump();
  EXPECT_EQ(us["parameters"]["units"], "us");
  // The metric output does not name its units: the key appears only when US units are asked for.
  EXPECT_FALSE(metric["parameters"].contains("units"));
  EXPECT_EQ(us["records"], metric["records"]);
  // Model 1's figures, errors and intervals; model 2's means, spread, quantiles, runs and replicates.
  EXPECT_EQ(expectConverted(metric["model1"], us["model1"], "", "model1"), 4 + 4 + 8);
  // Counted as 4 means, 4 spreads, 8 quantile bounds and 3 runs of 4 quantities, 28 in all. It is
  // a lower bound because the bootstrap replicates add more.
  EXPECT_GT(expectConverted(metric["model2"], us["model2"], "", "model2"), 4 + 4 + 8 + 3 * 4);
  // Zero times a factor is still zero, so equal figures would prove nothing if the plot had no
  // carbon.
  EXPECT_GT(metric["model1"]["carbon"].get<double>(), 0);
}

// The carbon's error from the coefficients is converted as the carbon is, and
// the stand's totals are in short tons, ft³, ft² and pieces: a figure per
// acre times the stand's acres (the stand area given in hectares).
TEST(CliUnits, TheCoefficientsErrorAndTheTotalsToo) {
  TempDir dir;
  dir.write("us.txt", UsPlot);
  dir.write("m.txt", MetricPlot);
  const std::vector<std::string> args{"--json", "--seed", "11", "-n", "3", "--conifer-se", "0.05",
                                      "--summary", "--stand-area", "10"};
  auto usArgs = args, metricArgs = args;
  // The same file is given twice to make a summary of two plots. The output is then three JSON
  // lines: a plot, the plot again and the summary, which is why index 2 is read below.
  usArgs.insert(usArgs.end(), {"--units", "us", "us.txt", "us.txt"});
  metricArgs.insert(metricArgs.end(), {"m.txt", "m.txt"});
  const CliRun usRun = runCli(dir.path(), usArgs), metricRun = runCli(dir.path(), metricArgs);
  ASSERT_EQ(usRun.status, 0) << usRun.err;
  ASSERT_EQ(metricRun.status, 0) << metricRun.err;
  const auto us = objects(usRun), metric = objects(metricRun);
  ASSERT_EQ(us.size(), 3u);
  ASSERT_EQ(metric.size(), 3u);
  const double se = metric[0]["model1"]["se_coefficients"]["carbon"];
  // Without this an error of zero in both outputs would satisfy the exact comparison that follows.
  EXPECT_GT(se, 0);
  EXPECT_EQ(us[0]["model1"]["se_coefficients"]["carbon_short_tons_per_acre"].get<double>(), se * Factors.at("carbon"));
  const json& su = us[2]["summary"];
  const json& sm = metric[2]["summary"];
  // The tolerance is relative, unlike the exact checks on single plots: the totals reach the two
  // units by different arithmetic and may differ in the last digits.
  const auto expectClose = [](double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
  };
  // 1 t = 1000 / 907.18474 short tons; 1 m³ = 1 / 0.3048³ ft³; 1 m² = 1 / 0.3048² ft².
  expectClose(su["model1"]["carbon_short_tons_per_acre"]["total"]["value"], sm["model1"]["carbon"]["total"]["value"].get<double>() * (1000 / 907.18474), "carbon");
  // A total has no area left in it, so HaPerAcre drops out and only the unit of the quantity
  // remains. For surface, 1 m²/ha over 10 ha is 10 m², or 107.64 ft²; the other way, 4.356
  // ft²/acre over 24.7105 acres gives the same.
  expectClose(su["model1"]["volume_ft3_per_acre"]["total"]["value"], sm["model1"]["volume"]["total"]["value"].get<double>() / (0.3048 * 0.3048 * 0.3048), "volume");
  expectClose(su["model1"]["surface_ft2_per_acre"]["total"]["value"], sm["model1"]["surface"]["total"]["value"].get<double>() / (0.3048 * 0.3048), "surface");
  // Pieces are counted, so the total for the stand is the same number in both units although the
  // figure per acre is not.
  expectClose(su["model1"]["pieces_per_acre"]["total"]["value"], sm["model1"]["pieces"]["total"]["value"], "pieces");
  // This is an error of the mean per unit of area, not of the total, so the full factor with the
  // acre applies again.
  expectClose(su["coefficient_errors"]["model1"]["carbon_short_tons_per_acre"]["se_coefficients"],
       sm["coefficient_errors"]["model1"]["carbon"]["se_coefficients"].get<double>() * Factors.at("carbon"),
       "the coefficients' error of the mean");
}

// Two 24-ft transects of one plot: each transect's model 1 and the error
// between them converted, their lengths in feet.
TEST(CliUnits, EachTransectIsConvertedToo) {
  TempDir dir;
  dir.write("us.txt",
            "Участок;Трансекта;Порода;D1;D2;Длина;Длина трансекты\n"
            "1;a;Е;8;4;10;24\n1;a;Л;12;5;6.5;24\n1;b;Е;6;3;4;24\n1;b;Е;16;9;14;24\n");
  dir.write("m.txt",
            "Участок;Трансекта;Порода;D1;D2;Длина;Длина трансекты\n"
            "1;a;Е;20.32;10.16;3.048;7.3152\n1;a;Л;30.48;12.7;1.9812;7.3152\n"
            "1;b;Е;15.24;7.62;1.2192;7.3152\n1;b;Е;40.64;22.86;4.2672;7.3152\n");
  const json us = onlyLine(runCli(dir.path(), {"--json", "--seed", "3", "--units", "us", "us.txt"}));
  const json metric = onlyLine(runCli(dir.path(), {"--json", "--seed", "3", "m.txt"}));
  ASSERT_TRUE(us.contains("transects")) << us.dump();
  // Fatal, since the loop below indexes both transects.
  ASSERT_EQ(us["transects"].size(), 2u);
  // Figures, errors, intervals and the error between the transects.
  EXPECT_EQ(expectConverted(metric["model1"], us["model1"], "", "model1"), 4 + 4 + 8 + 4);
  for (std::size_t i = 0; i < 2; ++i) {
    // Eight numbers for each transect: four figures and their four errors. The intervals counted
    // for the whole plot are not among them.
    EXPECT_EQ(expectConverted(metric["transects"][i]["model1"], us["transects"][i]["model1"], "", "transect"), 8);
    // Compared exactly: the length must come back as the 24 that was entered, with no residue from
    // a trip through metres. No slope is given, so the horizontal length is the same.
    EXPECT_EQ(us["transects"][i]["length"], 24);
    EXPECT_EQ(us["transects"][i]["horizontal_length"], 24);
    EXPECT_EQ(metric["transects"][i]["length"], 7.3152);
  }
  const CliRun text = runCli(dir.path(), {"--seed", "3", "--units", "us", "us.txt"});
  EXPECT_NE(text.out.find("  Трансекта \"a\": длина 24 фут, по горизонтали 24 фут, пересечений 2, углерод (кор. тС/акр) "),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  Ст. ошибка углерода между трансектами (кор. тС/акр): "), std::string::npos) << text.out;
}

// A piece longer than the transect, both in feet: compared in metres.
TEST(CliUnits, APieceLongerThanTheTransectIsToldInMetres) {
  TempDir dir;
  dir.write("us.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;8;4;30;24\nЕ;8;4;20;24\n");
  const json us = onlyLine(runCli(dir.path(), {"--json", "--seed", "1", "--units", "us", "us.txt"}));
  ASSERT_TRUE(us.contains("warnings")) << us.dump();
  // The whole array is compared, so a second warning would fail as well. The metres are written
  // with a decimal comma even though the input is in feet.
  EXPECT_EQ(us["warnings"], json::array({"строка 2: длина 9,144 м больше длины трансекты 7,3152 м — проверьте запись"}));
}

TEST(CliUnits, MetricIsTheDefaultByteForByte) {
  TempDir dir;
  dir.write("m.txt", MetricPlot);
  for (const std::vector<std::string>& form :
       {std::vector<std::string>{"--json"}, std::vector<std::string>{}, std::vector<std::string>{"--csv", "-"}}) {
    // The two calls differ only in the explicit --units metric. The seed is fixed for both, as
    // otherwise the random draws of model 2 could differ between them.
    auto plain = form, metric = form;
    for (auto* a : {&plain, &metric}) a->insert(a->end(), {"--seed", "4", "-n", "2"});
    metric.insert(metric.end(), {"--units", "metric"});
    plain.push_back("m.txt");
    metric.push_back("m.txt");
    const CliRun a = runCli(dir.path(), plain), b = runCli(dir.path(), metric);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
  }
}

TEST(CliUnits, TheTableAndTheTextSayTheirUnits) {
  TempDir dir;
  dir.write("us.txt", UsPlot);
  const CliRun table = runCli(dir.path(), {"--seed", "4", "-n", "2", "--units", "us", "--csv", "-", "us.txt"});
  ASSERT_EQ(table.status, 0) << table.err;
  // Only the header row is searched, so that nothing in the data row can match a column name.
  const std::string header = table.out.substr(0, table.out.find('\n'));
  for (const char* column :
       {",model1_carbon_short_tons_per_acre,model1_pieces_per_acre,model1_volume_ft3_per_acre,model1_surface_ft2_per_acre,"
        "model2_carbon_short_tons_per_acre,model2_volume_ft3_per_acre,model2_surface_ft2_per_acre,model2_pieces_per_acre,"
        "model2_carbon_short_tons_per_acre_sd,model2_carbon_short_tons_per_acre_q025,",
        ",model1_pieces_per_acre_se,model1_pieces_per_acre_ci_low,model1_pieces_per_acre_ci_high,edge,"
        "model2_carbon_short_tons_per_acre_se,", ",transects,model1_carbon_short_tons_per_acre_se_transects,"})
    EXPECT_NE(header.find(column), std::string::npos) << column << "\n" << header;
  // The commas on both sides make this the exact metric column name; the US column, which merely
  // begins the same way, does not match.
  EXPECT_EQ(header.find(",model1_carbon,"), std::string::npos) << header;

  const CliRun text = runCli(dir.path(), {"--seed", "4", "-n", "2", "--units", "us", "us.txt"});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const char* label :
       {"  Углерод (кор. тС/акр) модель1 ", "  Число фрагментов/акр модель1 ", "  Объем (фут3/акр) модель1 ",
        "  Поверхность (фут2/акр) модель1 ", "  95% ДИ углерода (кор. тС/акр): от ", "  Углерод (кор. тС/акр) модель2 ",
        "  Объем валежа фут3/акр ", "  Повернхость валежа (фут2/акр) ", "  Число фрагментов/акр модель2 "})
    EXPECT_NE(text.out.find(label), std::string::npos) << label << "\n" << text.out;
  // One leftover "per hectare" anywhere in the text fails here, including in a label missing from
  // the list above.
  EXPECT_EQ(text.out.find("/га"), std::string::npos) << text.out;
}

// A table in US units is this program's: the next call may replace it, in
// either units and either style.
TEST(CliUnits, ATableInUsUnitsMayBeReplaced) {
  TempDir dir;
  dir.write("us.txt", UsPlot);
  // All calls write the same t.csv, so each one after the first meets the table left by the one
  // before. The order covers US over US, comma style over US, comma style over itself, and at last
  // plain metric over US comma style.
  for (const std::vector<std::string>& call :
       {std::vector<std::string>{"--units", "us"}, std::vector<std::string>{"--units", "us"},
        std::vector<std::string>{"--units", "us", "--decimal-comma"}, std::vector<std::string>{"--units", "us", "--decimal-comma"},
        std::vector<std::string>{}}) {
    auto args = call;
    args.insert(args.end(), {"--seed", "1", "--csv", "t.csv", "us.txt"});
    const CliRun run = runCli(dir.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  // The last call was the plain metric one, so a comma-separated header shows that it really
  // replaced the comma-style table before it.
  EXPECT_TRUE(dir.read("t.csv").starts_with("file,plot,seed,length,")) << dir.read("t.csv");
}

TEST(CliUnits, TheHelpSaysTheUnitsOfTheLengthAndTheStandArea) {
  TempDir dir;
  const CliRun help = runCli(dir.path(), {"--help"});
  for (const char* text : {"--units metric|us", "при --units us — целые футы", "площадь насаждения, га (и при --units us)"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
}

// The summary of converted plots: the mean, se and interval times the
// factor, the cv and the model ratio as they are.
TEST(CliUnits, TheSummaryIsInTheSameUnits) {
  TempDir dir;
  dir.write("us.txt", UsPlot);
  dir.write("m.txt", MetricPlot);
  // A second, different plot gives the summary a spread between plots, from which sd, se, cv and
  // the interval come.
  dir.write("us2.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;10;6;8;24\nЛ;7;2;3;24\n");
  dir.write("m2.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;25.4;15.24;2.4384;7.3152\nЛ;17.78;5.08;0.9144;7.3152\n");
  const json us = objects(runCli(dir.path(), {"--json", "--seed", "2", "-n", "2", "--summary", "--plan", "10",
                                              "--units", "us", "us.txt", "us2.txt"}))
                      .back()["summary"];
  const json metric =
      objects(runCli(dir.path(), {"--json", "--seed", "2", "-n", "2", "--summary", "--plan", "10", "m.txt", "m2.txt"}))
          .back()["summary"];
  ASSERT_TRUE(us.contains("model1")) << us.dump();
  EXPECT_EQ(us["parameters"]["units"], "us");
  // The stand area stays in hectares: the plots' 24-ft sides, 2 × 7.3152² / 10000 ha of 0.05 ha.
  const json finite = objects(runCli(dir.path(), {"--json", "--seed", "2", "-n", "2", "--stand-area", "0.05",
                                                  "--units", "us", "us.txt", "us2.txt"}))
                          .back()["summary"];
  // Giving the area of the stand switches the design to sampling from a finite population, which
  // needs no --summary option here.
  EXPECT_EQ(finite["design"], "srs-finite");
  // Each plot is a square of 7.3152 m, or 53.512 m². Two make 0.0107024 ha, about 0.214 of the
  // stand. The standard error then shrinks by √(1 − 0.214), about 0.8865. Had the 0.05 been read
  // as acres, the fraction would come out different.
  const double f = 2 * (7.3152 * 7.3152 / 10000) / 0.05;
  EXPECT_NEAR(finite["sampled_fraction"].get<double>(), f, 1e-15);
  EXPECT_NEAR(finite["model1"]["carbon_short_tons_per_acre"]["se"].get<double>(),
              us["model1"]["carbon_short_tons_per_acre"]["se"].get<double>() * std::sqrt(1 - f), 1e-12);
  for (const char* model : {"model1", "model2"})
    for (const auto& [quantity, factor] : Factors) {
      const json& u = us[model][UsKeys.at(quantity)];
      const json& m = metric[model][quantity];
      // Close, not equal to the bit: averaging converted plots and converting an average round at
      // different steps.
      for (const char* what : {"mean", "sd", "se"})
        EXPECT_NEAR(u[what].get<double>(), m[what].get<double>() * factor, 1e-13 * u[what].get<double>())
            << model << " " << quantity << " " << what;
      // A lower bound can fall below zero with as few as two plots, so the tolerance takes the
      // absolute value; a negative tolerance could never be met.
      for (int k : {0, 1})
        EXPECT_NEAR(u["ci95"][k].get<double>(), m["ci95"][k].get<double>() * factor,
                    1e-13 * std::fabs(u["ci95"][k].get<double>()))
            << model << " " << quantity;
      // The cv is a spread divided by a mean, so the factor cancels. That is why the plan is keyed
      // by the plain metric name in both outputs.
      EXPECT_NEAR(us["plan"][model][quantity]["cv"].get<double>(), metric["plan"][model][quantity]["cv"].get<double>(),
                  1e-14)
          << model << " " << quantity;
      // The number of plots needed follows from the unitless cv and must not depend on the units
      // chosen.
      EXPECT_EQ(us["plan"][model][quantity]["plots"], metric["plan"][model][quantity]["plots"]);
    }
  for (const auto& [quantity, factor] : Factors) {
    const json& u = us["model2_vs_model1"][UsKeys.at(quantity)];
    const json& m = metric["model2_vs_model1"][quantity];
    // The difference between the models carries the unit and may be negative, hence the absolute
    // value in the tolerance; in the ratio below the factor cancels.
    EXPECT_NEAR(u["difference"]["mean"].get<double>(), m["difference"]["mean"].get<double>() * factor,
                1e-12 * std::fabs(u["difference"]["mean"].get<double>()));
    EXPECT_NEAR(u["ratio"]["mean"].get<double>(), m["ratio"]["mean"].get<double>(), 1e-14);
  }

  const CliRun rows = runCli(dir.path(), {"--seed", "2", "-n", "2", "--units", "us", "--summary-csv", "-", "us.txt", "us2.txt"});
  ASSERT_EQ(rows.status, 0) << rows.err;
  // The row of the ratio has no unit in its name, while the rows of the means and of the
  // difference do. The leading line break ties each name to the start of a row.
  for (const char* row : {"\nmodel1_carbon_short_tons_per_acre,2,", "\nmodel2_pieces_per_acre,2,",
                          "\nmodel2_minus_model1_volume_ft3_per_acre,2,", "\nmodel2_over_model1_volume,2,"})
    EXPECT_NE(rows.out.find(row), std::string::npos) << row << "\n" << rows.out;
  const CliRun text = runCli(dir.path(), {"--seed", "2", "-n", "2", "--units", "us", "--summary", "us.txt", "us2.txt"});
  EXPECT_NE(text.out.find("\n  Объем валежа (фут3/акр) "), std::string::npos) << text.out;
}

}  // namespace
}  // namespace deadwood::testing
