// deadwood-cli reports the species codes of each file, warns of codes that
// look like a slip for «Л», and passes by its own results files.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

// Two deciduous pieces, and three conifer ones of which two probably are not.
const std::string Slips =
    "Л,24.5,18,6.3\r\n"
    "L,31.2,20,4.1\r\n"
    "Х,12.0,8,2.5\r\n"
    "\"Л \",18.7,12,7.9\r\n"
    "L,9.8,6,1.7\r\n"
    "Л,40.3,25,9.6\r\n";

const std::string Warning = "похож на «Л», но считается хвойным: лиственные — только код «Л», заглавная кириллическая буква\n";

TEST(CliSpecies, CountedInTheTextBlock) {
  TempDir dir;
  dir.write("plot.txt", Slips);
  const CliRun run = runCli(dir.path(), {"--seed", "3", "plot.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = lines(run.out);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[2], "Число пересечений: 6");
  EXPECT_EQ(out[3], "Породы: лиственные 2, хвойные 4; коды: \"Л\" 2, \"L\" 2, \"Х\" 1, \"Л \" 1");
}

TEST(CliSpecies, CountedInJsonInTheOrderFirstMet) {
  TempDir dir;
  dir.write("plot.txt", Slips);
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "3", "plot.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(R"("species":{"deciduous":2,"conifer":4,"codes":{"Л":2,"L":2,"Х":1,"Л ":1}})"),
            std::string::npos)
      << run.out;
  const json j = json::parse(lines(run.out).at(0));
  EXPECT_EQ(j["species"]["deciduous"], 2);
  EXPECT_EQ(j["species"]["conifer"], 4);
}

TEST(CliSpecies, SlipsForDeciduousWarnedOnStandardError) {
  TempDir dir;
  dir.write("plot.txt", Slips);
  for (const char* format : {"--seed=3", "--json"}) {
    SCOPED_TRACE(format);
    const CliRun run = runCli(dir.path(), {format, "plot.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "deadwood-cli: plot.txt: предупреждение: код породы \"L\" (записей: 2, первая в строке 2) " +
                           Warning + "deadwood-cli: plot.txt: предупреждение: код породы \"Л \" (записей: 1, первая в "
                           "строке 4) " + Warning);
  }
}

TEST(CliSpecies, NoWarningForCodesThatAreNoSlip) {
  TempDir dir;
  dir.write("plot.txt", "Л,24.5,18,6.3\nХ,12,7,0.4\nЛП,3,2,1\nLL,3,2,1\n");
  const CliRun run = runCli(dir.path(), {"--seed", "3", "plot.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// With the crew's codes a look-alike of any of them is told, on standard
// error and in the window alike (one rule in the core): a small «б», a Latin
// «Oc», «Б» with a dot; a code like none of them is not.
TEST(CliSpecies, LookAlikesOfTheCrewsCodesWarnedOnStandardError) {
  TempDir dir;
  dir.write("plot.txt", "Б,24.5,18,6.3\nб,31.2,20,4.1\nOc,12.0,8,2.5\nЕ,18.7,12,7.9\nБ.,9.8,6,1.7\nB,9.8,6,1.7\n");
  const CliRun run = runCli(dir.path(), {"--seed", "3", "--deciduous-codes", "Б,Ос", "plot.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string told = "», но считается хвойным: лиственные — только коды \"Б\", \"Ос\" (--deciduous-codes)\n";
  EXPECT_EQ(run.err,
            "deadwood-cli: plot.txt: предупреждение: код породы \"б\" (записей: 1, первая в строке 2) похож на «Б" + told +
                "deadwood-cli: plot.txt: предупреждение: код породы \"Oc\" (записей: 1, первая в строке 3) похож на «Ос" +
                told +
                "deadwood-cli: plot.txt: предупреждение: код породы \"Б.\" (записей: 1, первая в строке 5) похож на «Б" +
                told);
}

// plots/*.txt run a second time meets the first run's Carbon_*.txt.
TEST(CliResultsFileAsData, PassedByWithANotice) {
  TempDir dir;
  dir.write("a.txt", Slips.substr(0, 15));
  ASSERT_EQ(runCli(dir.path(), {"--seed", "3", "--results", "a.txt"}).status, 0);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "Carbon_a.txt"));

  const CliRun run = runCli(dir.path(), {"--json", "--seed", "3", "--results", "Carbon_a.txt", "a.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "deadwood-cli: Carbon_a.txt: пропущен: это файл результатов программы, а не данные\n");
  const auto out = lines(run.out);
  ASSERT_EQ(out.size(), 1u) << run.out;
  EXPECT_EQ(json::parse(out[0])["file"], "a.txt");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Carbon_Carbon_a.txt"));
}

}  // namespace
}  // namespace deadwood::testing
