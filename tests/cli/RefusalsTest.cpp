// Every refusal of a data file, through deadwood-cli: exit status 1, a
// message that names the fault, valid JSON Lines, and the other files of the
// same call still give their results. (A bad parameter is bad usage: see
// BadParameterTest.)

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "RunCli.h"

namespace deadwood::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// How the faulty file stands in the working folder.
enum class Layout {
  File,                  // plot.txt holds data
  Missing,               // there is no plot.txt
  FolderInPlace,         // plot.txt is a folder
  FolderPath,            // the path given is plot/, a folder's, naming no file in it
  ResultsFolderInPlace,  // plot.txt holds data, Carbon_plot.txt is a folder
  ReadOnlyFolder,        // ro/plot.txt holds data, ro/ cannot be written
  Unreadable,            // the same, and ro/plot.txt cannot be read
};

struct Refusal {
  std::string name;
  std::string data;
  std::vector<std::string> args;  // besides --json, --seed and the files
  std::string message;
  Layout layout = Layout::File;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

const std::string Good = "Л,24.5,18,6.3\r\nХ,12,7,0.4\r\n";
const std::string GoodFile = "good/ok.txt";

const Refusal refusals[] = {
    {"EndsInsideRecord", "Л,24.5,18,6.3\r\nХ,12,7\r\n", {},
     "Файл данных plot.txt, строка 2: 3 поля вместо 4 — возможно, пропущено поле: в строке должны быть порода, D1, "
     "D2 и длина"},
    {"TextForNumber", "\xCB,\xF1\xEE\xF0\xEE\xEA,18,6.3\r\n", {},  // "сорок" in Windows-1251
     "Файл данных plot.txt, строка 1, запись 1, поле D1: \"сорок\" не является числом"},
    {"ExtraColumn", "7,1,24.5,18,6.3\r\n7,2,12,7,0.4\r\n", {},
     "Файл данных plot.txt, строка 1: 5 полей вместо 4 — возможно, лишний столбец: в строке должны быть только "
     "порода, D1, D2 и длина"},
    {"DecimalCommas", "Л,24.5,18,6.3\r\nХ,12,7,0.4\r\nЛ,24,5,18,6,3\r\n", {},
     "Файл данных plot.txt, строка 3: 6 полей вместо 4 — возможно, десятичная запятая: в файле данных дробная часть "
     "отделяется точкой"},
    {"MixedSeparators", "Л;24,5;18;6,3\r\nХ,12,7,0.4\r\n", {},
     "Файл данных plot.txt, строка 2: поля разделены запятой, а в строке 1 — точкой с запятой; во всём файле "
     "разделитель должен быть один"},
    {"D2OutOfRange", "Л,24.5,40000,6.3\n", {},
     "Файл данных plot.txt, строка 1, запись 1, поле D2: \"40000\" вне диапазона -32768..32767"},
    {"PieceLenZero", "Л,24.5,18,6.3\nХ,12,7,0\n", {},
     "Файл данных plot.txt, строка 2, запись 2, поле «длина»: 0 (деление на ноль)"},
    {"D1BelowMinusHalf", "Л,24.5,18,6.3\nХ,-0.7,7,0.4\n", {},
     "Файл данных plot.txt, строка 2, запись 2, поле D1: -0.7 меньше -0.5, класс диаметра вне таблицы"},
    {"NegativeD2", "Л,24.5,-3,6.3\n", {},
     "Файл данных plot.txt, строка 1, запись 1, поле D2: -3 отрицательно, класс диаметра вне таблицы"},
    {"AllLengthsNegative", "Л,24.5,18,-6.3\nХ,12,7,-0.4\n", {},
     "Файл данных plot.txt, строка 1, запись 1, поле «длина»: -6.3 отрицательно, длина фрагмента не бывает меньше "
     "нуля"},
    {"NegativeLengthAmongPositive", "Л,24.5,18,6.3\nХ,20,18,-5\nХ,12,7,0.4\n", {},
     "Файл данных plot.txt, строка 2, запись 2, поле «длина»: -5 отрицательно, длина фрагмента не бывает меньше "
     "нуля"},
    {"Utf16WithoutByteOrderMark", std::string("1\0,\0" "2\0,\0" "3\0,\0" "4\0\r\0\n\0", 18), {},
     "Файл данных plot.txt записан в кодировке UTF-16 без метки порядка байтов; сохраните его как текст в "
     "Windows-1251 или UTF-8"},
    {"NulBytes", std::string(512, '\0'), {},
     "Файл данных plot.txt содержит нулевые байты — это не текстовый файл данных; укажите файл с записями "
     "фрагментов"},
    {"HeaderLikeFirstRecord", "Л;?;?;?\r\nЛ;20;18;5\r\n", {},
     "Файл данных plot.txt, строка 1, запись 1, поле D1: \"?\" не является числом"},
    {"NoClassWithProbability", "Л,0.4,1,1\nХ,0,1,3\n", {},
     "Файл данных plot.txt: ни у одного фрагмента D1 не округляется хотя бы до 1 см, моделировать нечего"},
    {"ResultsFolderInPlace", Good, {"--results"}, "Не удалось создать файл результатов Carbon_plot.txt: на этом "
     "месте папка", Layout::ResultsFolderInPlace},
    // These two run as nobody under LC_ALL=C: the reason is Russian all the same.
    {"ResultsInReadOnlyFolder", Good, {"--results"},
     "Не удалось создать файл результатов ro/Carbon_plot.txt: нет прав на запись", Layout::ReadOnlyFolder},
    {"DataFileUnreadable", Good, {}, "Не удалось открыть файл данных ro/plot.txt: нет прав на чтение",
     Layout::Unreadable},
    {"DataFileMissing", "", {}, "Не удалось открыть файл данных plot.txt: нет такого файла или папки",
     Layout::Missing},
    {"DataFileIsAFolder", "", {}, "Файл данных plot.txt — это папка, а не файл", Layout::FolderInPlace},
    // Told as the call gave it: no box of a window.
    {"NoFileNameInThePath", "", {}, "имя файла данных не задано", Layout::FolderPath},
};

// Root writes into a read-only folder all the same, so there the program runs
// as nobody, from a copy it can reach.
constexpr uid_t Nobody = 65534;

CliRun runAsNobody(const TempDir& dir, const std::vector<std::string>& args) {
  const fs::path program = dir.path() / "deadwood-cli";
  fs::copy_file(DEADWOOD_CLI_PATH, program);
  return runCli({.cwd = dir.path(), .args = args, .program = program, .prepare = [] {
                   if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(125);
                 }});
}

// Whether nobody can walk down to the folder.
bool reachableByAll(fs::path p) {
  for (; !p.empty() && p != p.root_path(); p = p.parent_path())
    if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) return false;
  return true;
}

class CliRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(CliRefusals, NameTheFaultAndSpareTheOtherFiles) {
  const Refusal& c = GetParam();
  TempDir dir;
  fs::create_directories(dir.path() / "good");
  std::ofstream(dir.path() / GoodFile, std::ios::binary) << Good;

  std::string faulty = "plot.txt";
  switch (c.layout) {
    case Layout::File: std::ofstream(dir.path() / faulty, std::ios::binary) << c.data; break;
    case Layout::Missing: break;
    case Layout::FolderInPlace: fs::create_directory(dir.path() / faulty); break;
    case Layout::FolderPath:
      faulty = "plot/";
      fs::create_directory(dir.path() / faulty);
      break;
    case Layout::ResultsFolderInPlace:
      std::ofstream(dir.path() / faulty, std::ios::binary) << c.data;
      fs::create_directory(dir.path() / "Carbon_plot.txt");
      break;
    case Layout::ReadOnlyFolder:
    case Layout::Unreadable:
      faulty = "ro/plot.txt";
      fs::create_directory(dir.path() / "ro");
      std::ofstream(dir.path() / faulty, std::ios::binary) << c.data;
      fs::permissions(dir.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
      break;
  }

  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--json", "--seed", "7", GoodFile, faulty, GoodFile});
  CliRun run;
  const bool unreadable = c.layout == Layout::Unreadable;
  if (unreadable) fs::permissions(dir.path() / faulty, fs::perms::owner_write);
  if ((c.layout == Layout::ReadOnlyFolder || unreadable) && geteuid() == 0) {
    if (!reachableByAll(dir.path().parent_path())) GTEST_SKIP() << "nobody cannot reach " << dir.path();
    const auto readable = fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir.path(), readable, fs::perm_options::add);
    fs::permissions(dir.path() / "good", fs::perms::all);
    fs::permissions(dir.path() / GoodFile, fs::perms::others_read, fs::perm_options::add);
    if (!unreadable) fs::permissions(dir.path() / faulty, fs::perms::others_read, fs::perm_options::add);
    run = runAsNobody(dir, args);
  } else {
    run = runCli(dir.path(), args);
  }
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  if (fs::exists(dir.path() / "ro")) fs::permissions(dir.path() / "ro", fs::perms::owner_all, fs::perm_options::add);

  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("deadwood-cli: " + faulty + ": " + c.message + "\n"), std::string::npos) << run.err;

  const auto out = lines(run.out);
  ASSERT_EQ(out.size(), 3u) << run.out;
  std::vector<json> objects;
  for (const std::string& line : out) {
    try {
      objects.push_back(json::parse(line));
    } catch (const json::parse_error& e) {
      FAIL() << "not JSON: " << line << "\n" << e.what();
    }
  }
  EXPECT_EQ(objects[1], (json{{"file", faulty}, {"error", c.message}}));
  for (std::size_t i : {0u, 2u}) {
    SCOPED_TRACE("good file, line " + std::to_string(i + 1));
    EXPECT_FALSE(objects[i].contains("error")) << out[i];
    EXPECT_EQ(objects[i]["file"], GoodFile);
    EXPECT_EQ(objects[i]["records"], 2);
    EXPECT_EQ(objects[i]["model2"]["runs"].size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliRefusals, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return info.param.name; });

// A file name in a message of deadwood-cli is shown as the core shows it: an
// escape in the name must not drive the terminal the message goes to.
struct ShownName {
  std::string name;
  std::map<std::string, std::string> files;  // written in the working folder
  std::vector<std::string> args;
  std::string message;  // a whole line of standard error
};

void PrintTo(const ShownName& c, std::ostream* os) { *os << c.name; }

const std::string Esc = "\\x1B[2J";  // as shown
const ShownName shownNames[] = {
    {"RefusedDataFile", {{"a\x1B[2J.txt", "Х,20,18,-5\n"}}, {"a\x1B[2J.txt"},
     "deadwood-cli: a" + Esc + ".txt: Файл данных a" + Esc +
         ".txt, строка 1, запись 1, поле «длина»: -5 отрицательно, длина фрагмента не бывает меньше нуля"},
    {"ZeroPlot", {{"z\x1B[2J.txt", ""}}, {"z\x1B[2J.txt"},
     "deadwood-cli: z" + Esc + ".txt: пересечений нет, запас 0"},
    {"PassedByResultsFile", {{"Carbon_\x1B[2J.txt", "   Carbon_(t/ha)   Volum_(m3/ha)\r\n"}}, {"Carbon_\x1B[2J.txt"},
     "deadwood-cli: Carbon_" + Esc + ".txt: пропущен: это файл результатов программы, а не данные"},
    {"SlipWarning", {{"b\x1B[2J.txt", "л,24.5,18,6.3\n"}}, {"b\x1B[2J.txt"},
     "deadwood-cli: b" + Esc + ".txt: предупреждение: код породы \"л\" (записей: 1, первая в строке 1) похож на «Л», "
     "но считается хвойным: лиственные — только код «Л», заглавная кириллическая буква"},
    {"PlotNotSvg", {{"c.txt", Good}}, {"--plot", "p\x1B[2J.txt", "c.txt"},
     "deadwood-cli: --plot: имя файла рисунка должно оканчиваться на .svg: p" + Esc + ".txt"},
    {"PlotOverDataFile", {{"d\x1B[2J.svg", Good}}, {"--plot", "d\x1B[2J.svg", "d\x1B[2J.svg"},
     "deadwood-cli: --plot: файл рисунка d" + Esc + ".svg — один из файлов данных"},
    {"PlotOverResultsFile", {{"e\x1B[2J.svg", Good}}, {"--results", "--plot", "Carbon_e\x1B[2J.svg", "e\x1B[2J.svg"},
     "deadwood-cli: --plot: файл рисунка Carbon_e" + Esc + ".svg — файл результатов одного из файлов данных"},
};

class CliShownNames : public ::testing::TestWithParam<ShownName> {};

TEST_P(CliShownNames, ControlCharactersInAFileNameAreShownAsCodes) {
  const ShownName& c = GetParam();
  TempDir dir;
  for (const auto& [name, text] : c.files) dir.write(name, text);
  const CliRun run = runCli(dir.path(), c.args);
  EXPECT_NE(run.err.find(c.message + "\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliShownNames, ::testing::ValuesIn(shownNames),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::testing
