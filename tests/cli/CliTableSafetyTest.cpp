// The study tables (--csv, --summary-csv) through deadwood-cli: never over a
// file the program did not write, through a link, into a pipe or twice in one
// call; replaced only when whole, so a refused, failed or cut-short call
// leaves the earlier table; one writer at a time; spreadsheet cells that
// would be formulas kept as text.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "Fixtures.h"
#include "RunCli.h"
#include "deadwood/PlotSeeds.h"

namespace deadwood::testing {
namespace {

namespace fs = std::filesystem;

// Everything in a folder: names with their bytes, or where a link points.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink())
      all[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      all[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else
      all[name] = "(not a regular file)";
  }
  return all;
}

// The tables of an earlier call, to be left alone or replaced.
struct EarlierTables {
  std::string table, summary;
};

EarlierTables earlierTables(const TempDir& dir, bool decimalComma = false) {
  std::vector<std::string> args{"--seed", "5", "--csv", "t.csv", "--summary-csv", "s.csv", "a.txt"};
  if (decimalComma) args.push_back("--decimal-comma");
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 0) << run.err;
  return {dir.read("t.csv"), dir.read("s.csv")};
}

struct PlaceCase {
  std::string name;
  void (*prepare)(const TempDir& dir);
  std::vector<std::string> args;  // before the data file a.txt
  std::string message;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase placeCases[] = {
    // `--csv plots/*.txt`: the first data file's name taken for the table.
    {"DataFileNotInTheCall", [](const TempDir& dir) { dir.write("b.txt", PlotB); }, {"--csv", "b.txt"},
     "--csv: файл b.txt уже есть и это не таблица deadwood-cli; удалите его или выберите другое имя"},
    {"CsvOfAnotherProgram", [](const TempDir& dir) { dir.write("s.csv", "plot,carbon\n1,2.5\n"); },
     {"--summary-csv", "s.csv"},
     "--summary-csv: файл s.csv уже есть и это не таблица deadwood-cli; удалите его или выберите другое имя"},
    // Each table is known by its own header.
    {"SummaryTableForTheStudyTable", [](const TempDir& dir) { earlierTables(dir); }, {"--csv", "s.csv"},
     "--csv: файл s.csv уже есть и это не таблица deadwood-cli; удалите его или выберите другое имя"},
    {"LinkToNotes",
     [](const TempDir& dir) {
       dir.write("notes.txt", "field notes\n");
       fs::create_symlink("notes.txt", dir.path() / "link.csv");
     },
     {"--csv", "link.csv"}, "--csv: файл таблицы link.csv — символическая ссылка; через ссылку программа не пишет"},
    {"LinkToAnEarlierTable",
     [](const TempDir& dir) {
       earlierTables(dir);
       fs::create_symlink("t.csv", dir.path() / "link.csv");
     },
     {"--csv", "link.csv"}, "--csv: файл таблицы link.csv — символическая ссылка; через ссылку программа не пишет"},
    // A pipe without a reader would hang the call before its first file.
    {"Fifo", [](const TempDir& dir) { ASSERT_EQ(mkfifo((dir.path() / "t.csv").c_str(), 0600), 0); },
     {"--csv", "t.csv"}, "--csv: файл таблицы t.csv — не обычный файл"},
    {"SummaryFifo", [](const TempDir& dir) { ASSERT_EQ(mkfifo((dir.path() / "s.csv").c_str(), 0600), 0); },
     {"--summary-csv", "s.csv"}, "--summary-csv: файл таблицы s.csv — не обычный файл"},
    {"Device", [](const TempDir&) {}, {"--csv", "/dev/full"}, "--csv: файл таблицы /dev/full — не обычный файл"},
    {"Folder", [](const TempDir& dir) { fs::create_directory(dir.path() / "t.csv"); }, {"--csv", "t.csv"},
     "--csv: файл таблицы t.csv — не обычный файл"},
    // Not written yet, but it will be, under its own spelling.
    {"ResultsFileByAnotherSpelling", [](const TempDir&) {}, {"--results", "--csv", "./Carbon_a.txt"},
     "--csv: файл таблицы ./Carbon_a.txt — файл результатов одного из файлов данных"},
    // One file named twice: the two tables would be written over each other.
    {"OneTableByTwoSpellings", [](const TempDir&) {}, {"--csv", "t.csv", "--summary-csv", "./t.csv"},
     "--csv и --summary-csv: t.csv и ./t.csv — один и тот же файл"},
    {"OneTableByAHardLink",
     [](const TempDir& dir) {
       earlierTables(dir);
       fs::remove(dir.path() / "s.csv");
       fs::create_hard_link(dir.path() / "t.csv", dir.path() / "s.csv");
     },
     {"--csv", "t.csv", "--summary-csv", "s.csv"}, "--csv и --summary-csv: t.csv и s.csv — один и тот же файл"},
};

class CliTablePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CliTablePlace, IsRefusedAndNothingIsWritten) {
  const PlaceCase& c = GetParam();
  TempDir dir;
  dir.write("a.txt", PlotA);
  c.prepare(dir);
  const auto before = contents(dir.path());
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--seed", "3", "a.txt"});
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "deadwood-cli: " + c.message + "\nСправка: deadwood-cli --help\n");
  EXPECT_EQ(contents(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliTablePlace, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return info.param.name; });

// A table of an earlier call, in either form, and an empty file are replaced.
TEST(CliTable, AnEarlierTableIsReplaced) {
  for (const bool earlierComma : {false, true}) {
    SCOPED_TRACE(earlierComma ? "decimal comma before" : "plain before");
    TempDir dir;
    dir.write("a.txt", PlotA);
    earlierTables(dir, earlierComma);
    std::vector<std::string> args{"--seed", "6", "-n", "2", "--csv", "t.csv", "--summary-csv", "s.csv", "a.txt"};
    if (!earlierComma) args.push_back("--decimal-comma");
    const CliRun run = runCli(dir.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("t.csv").starts_with("\xEF\xBB\xBF"), !earlierComma);
    EXPECT_EQ(dir.read("s.csv").starts_with("\xEF\xBB\xBF"), !earlierComma);
    EXPECT_EQ(contents(dir.path()).size(), 3u) << "nothing left beside the tables";
  }
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("e.csv", "");
  const CliRun run = runCli(dir.path(), {"--seed", "6", "--csv", "e.csv", "a.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(lines(dir.read("e.csv")).size(), 2u);
}

// A call refused before its first file, here by the summary's folder that
// does not exist, leaves the tables of the earlier call as they were.
TEST(CliTable, ARefusedCallLeavesTheEarlierTables) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  earlierTables(dir);
  const auto before = contents(dir.path());
  const CliRun run = runCli(dir.path(), {"--seed", "7", "--csv", "t.csv", "--summary-csv", "nowhere/s.csv", "a.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "deadwood-cli: --summary-csv: не удалось создать таблицу \"nowhere/s.csv\": нет такой папки\n");
  EXPECT_EQ(contents(dir.path()), before);
}

// Another call holds the table: refused by the table's name, before the
// first file, and neither the table nor the other call's file is touched.
TEST(CliTable, ASecondWriterIsRefused) {
  for (const std::string option : {"--csv", "--summary-csv"}) {
    SCOPED_TRACE(option);
    TempDir dir;
    dir.write("a.txt", PlotA);
    earlierTables(dir);
    const std::string table = option == "--csv" ? "t.csv" : "s.csv";
    dir.write(table + ".deadwood-tmp", "being written\n");
    const int held = open((dir.path() / (table + ".deadwood-tmp")).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const auto before = contents(dir.path());
    const CliRun run = runCli(dir.path(), {"--json", "--seed", "3", option, table, "a.txt"});
    close(held);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "deadwood-cli: " + option + ": таблицу \"" + table +
                           "\" уже записывает другая программа; дождитесь, пока она закончит\n");
    EXPECT_EQ(contents(dir.path()), before);
  }
}

// A file-size limit that the header and the first row fit and the second row
// crosses: the earlier tables stay, the rows written are kept whole beside,
// and nothing else is left.
TEST(CliTable, ASizeLimitLeavesTheEarlierTablesAndWholeRows) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  dir.write("c.txt", PlotA);
  const std::vector<std::string> args{"--seed", "9", "--csv", "t.csv", "--summary-csv", "s.csv",
                                      "a.txt", "b.txt", "c.txt"};
  ASSERT_EQ(runCli(dir.path(), args).status, 0);
  const auto rows = lines(dir.read("t.csv"));
  ASSERT_EQ(rows.size(), 4u);
  const std::string twoRows = rows[0] + "\n" + rows[1] + "\n";
  const rlim_t limit = twoRows.size() + 10;

  const EarlierTables earlier = earlierTables(dir);
  const CliRun run =
      runCli({.cwd = dir.path(), .args = args, .out = OutStream::Discarded, .limits = {{RLIMIT_FSIZE, limit}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("deadwood-cli: --csv: таблица \"t.csv\" неполная (превышен допустимый размер файла) и не "
                         "заменена; её целые строки — в \"t.csv.incomplete\""),
            std::string::npos)
      << run.err;
  EXPECT_EQ(dir.read("t.csv"), earlier.table);
  EXPECT_EQ(dir.read("s.csv"), earlier.summary);
  EXPECT_EQ(dir.read("t.csv.incomplete"), twoRows);
  EXPECT_EQ(contents(dir.path()).size(), 6u) << "no temporary file left";
}

// In the spreadsheet's form a name or message that starts like a formula is
// text; the plain form is not touched.
TEST(CliTable, FormulaLikeCellsAreTextForASpreadsheet) {
  TempDir dir;
  for (const char* name : {"=cmd.txt", "+1.txt", "@a.txt", "-a.txt"}) dir.write(name, PlotA);
  const std::vector<std::string> files{"=cmd.txt", "+1.txt", "@a.txt", "--", "-a.txt"};
  std::vector<std::string> args{"--seed", "3", "--csv", "t.csv", "--decimal-comma"};
  args.insert(args.end(), files.begin(), files.end());
  ASSERT_EQ(runCli(dir.path(), args).status, 0);
  const auto rows = lines(dir.read("t.csv"));
  ASSERT_EQ(rows.size(), 5u);
  // Each row with the seed of its place in the call.
  const auto seed = [](std::size_t k) { return std::to_string(deadwood::seedOfPlace(3, k)); };
  EXPECT_TRUE(rows[1].starts_with("\"'=cmd.txt\";;3;")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("\"'+1.txt\";;" + seed(1) + ";")) << rows[2];
  EXPECT_TRUE(rows[3].starts_with("\"'@a.txt\";;" + seed(2) + ";")) << rows[3];
  EXPECT_TRUE(rows[4].starts_with("\"'-a.txt\";;" + seed(3) + ";")) << rows[4];

  args = {"--seed", "3", "--csv", "p.csv"};
  args.insert(args.end(), files.begin(), files.end());
  ASSERT_EQ(runCli(dir.path(), args).status, 0);
  EXPECT_TRUE(lines(dir.read("p.csv"))[1].starts_with("=cmd.txt,,3,")) << dir.read("p.csv");
}

}  // namespace
}  // namespace deadwood::testing
