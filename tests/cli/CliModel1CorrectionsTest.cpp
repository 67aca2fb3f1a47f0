// Model 1's corrections as deadwood-cli offers them: --sec and --half-pi,
// echoed where given, refused naming the value.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

// A single piece with equal end diameters, so the expected figures can be worked by hand: 1.57 ·
// 10000 / (100 · 5) = 31.4 for the RepFactor.
const std::string Plot = "Порода;D1;D2;Длина\nЛ;20;20;5\n";

TEST(CliModel1Corrections, TheDefaultsAreTheWindowsByteForByte) {
  TempDir dir;
  dir.write("p.txt", Plot);
  const CliRun plain = runCli(dir.path(), {"--json", "--seed", "5", "p.txt"});
  // The seed matches the plain run's, so the two options are the only difference between the
  // commands.
  const CliRun given = runCli(dir.path(), {"--json", "--seed", "5", "--sec", "1", "--half-pi", "1.57", "p.txt"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, plain.out);
  // As both outputs are equal, this also shows that a --sec of 1 given outright is not echoed.
  EXPECT_FALSE(onlyObject(plain)["parameters"].contains("sec"));
}

// One piece, L 100: RepFactor 31.4, carbon 0.890280237665399 t C/ha; times
// 1.1; with π/2 exact 10π, the carbon π²/2·0.5·0.361 (the float).
TEST(CliModel1Corrections, SecAndHalfPiGivenAndEchoed) {
  TempDir dir;
  dir.write("p.txt", Plot);
  // The value is written with a decimal comma here and with a point in the text run below; both
  // must be read as 1.1.
  const json sec = onlyObject(runCli(dir.path(), {"--json", "--seed", "5", "--sec", "1,1", "p.txt"}));
  EXPECT_EQ(sec["parameters"]["sec"], 1.1);
  EXPECT_NEAR(sec["model1"]["carbon"].get<double>(), 0.9793082614319389, 1e-14);
  // The slope correction scales the carbon but not the count: 31.4 · 1.1 = 34.54 would no longer
  // give 31.
  EXPECT_EQ(sec["model1"]["pieces"], 31);
  const json exact = onlyObject(runCli(dir.path(), {"--json", "--seed", "5", "--half-pi", "exact", "p.txt"}));
  EXPECT_EQ(exact["parameters"]["half_pi"], "exact");
  EXPECT_NEAR(exact["model1"]["carbon"].get<double>(), 0.8907318007279601, 1e-14);
  const CliRun text = runCli(dir.path(), {"--seed", "5", "--sec", "1.1", "--half-pi", "exact", "p.txt"});
  EXPECT_NE(text.out.find("  Поправка модели 1 на наклон фрагментов (--sec): 1.1\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  π/2 модели 1 (--half-pi): точное, а не 1.57\n"), std::string::npos) << text.out;
}

// A plot of crossing diameters, one without its length: model 1 by Van
// Wagner (π²·(400 + 144)/(8·100) m³/ha with π/2 exact), no pieces and model 2
// not applicable, each with its reason, in JSON, the text and the table.
TEST(CliModel1Corrections, CrossingDiametersInEveryOutput) {
  TempDir dir;
  // The second row leaves its length empty, which is enough to withhold the piece count for the
  // whole plot, while the volume needs only the diameters.
  dir.write("p.txt", "Порода;Диаметр;Длина\nЛ;20;5\nЕ;12;\n");
  const json j = onlyObject(runCli(dir.path(), {"--json", "--seed", "5", "--half-pi", "exact", "p.txt"}));
  EXPECT_NEAR(j["model1"]["volume"].get<double>(), 6.71133099274075, 1e-13);
  EXPECT_TRUE(j["model1"]["pieces"].is_null());
  EXPECT_EQ(j["model1"]["pieces_reason"],
            "у фрагментов с диаметром в точке пересечения не везде записана длина, а число фрагментов считается по длине");
  EXPECT_TRUE(j["model2"].is_null());
  EXPECT_EQ(j["model2_reason"],
            "фрагменты записаны диаметром в точке пересечения (столбец \"Диаметр\"), без диаметров концов, а модель 2 "
            "строит фрагменты по диаметрам концов и длине");
  const CliRun text = runCli(dir.path(), {"--seed", "5", "p.txt"});
  EXPECT_NE(text.out.find("  Число фрагментов модели 1 не считается: у фрагментов с диаметром"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Модель 2 не применима: фрагменты записаны диаметром"), std::string::npos) << text.out;
  // This run keeps the default 1.57, so its volume is 6.7079 where the JSON run with exact π/2 has
  // 6.7113.
  const CliRun csv = runCli(dir.path(), {"--csv", "-", "--seed", "5", "p.txt"});
  // Drops the header line. Without a newline, npos + 1 wraps to 0 and the whole output is
  // searched.
  const std::string row = csv.out.substr(csv.out.find('\n') + 1);
  // The empty field before the volume is the piece count, left blank rather than written as 0.
  EXPECT_NE(row.find(",1,1,1.3270847790116687,,6.7079286339449204,"), std::string::npos) << row;
}

struct UsageCase {
  const char* name;
  const char* option;
  const char* value;
  const char* message;
};
// GoogleTest shows this name beside the numbered case; the suite below passes no name generator.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliModel1CorrectionRefused : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliModel1CorrectionRefused, NamingTheValue) {
  TempDir dir;
  dir.write("p.txt", Plot);
  // The data file is valid, so a refusal can come only from the option's value.
  const CliRun run = runCli(dir.path(), {GetParam().option, GetParam().value, "p.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // Only the first line of standard error is compared, in full; lines after it may change freely.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().message);
}

// One case per way to fail: a number below the limit (1 itself is accepted above), text that is no
// number, and a number outside the two permitted words.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliModel1CorrectionRefused,
    ::testing::Values(
        UsageCase{"SecBelowOne", "--sec", "0.9",
                  "deadwood-cli: --sec: \"0.9\", а нужен конечный коэффициент не меньше 1 (1 — фрагменты лежат "
                  "горизонтально)"},
        UsageCase{"SecNotANumber", "--sec", "наклон", "deadwood-cli: --sec: \"наклон\" не является числом"},
        UsageCase{"HalfPiOther", "--half-pi", "3.14", "deadwood-cli: --half-pi: \"3.14\" — нужно 1.57 или exact"}));

}  // namespace
}  // namespace deadwood::testing
