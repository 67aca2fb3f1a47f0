// --plot: the last run of the last data file as SVG, the same lines in the
// same coordinates as the plot view gets them.

#include <gtest/gtest.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <regex>

#include "DirectStart.h"
#include "Fixtures.h"
#include "deadwood/PlotSeeds.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// The elements of an SVG text in order; fails the test when tags do not nest
// or text is left outside the root.
std::vector<Element> parseSvg(const std::string& svg) {
  std::vector<Element> elements;
  // The comment marks a picture this program wrote, so it may write it again.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- deadwood-cli: plot view -->\n";
  EXPECT_EQ(svg.rfind(declaration, 0), 0u) << "no XML declaration and mark";
  const std::regex tag(R"re(<(/?)([A-Za-z]+)((?:\s+[A-Za-z][A-Za-z0-9-]*="[^"<>]*")*)\s*(/?)>)re");
  const std::regex attribute(R"re(([A-Za-z][A-Za-z0-9-]*)="([^"]*)")re");
  const auto blank = [](const std::string& text) { return text.find_first_not_of(" \n") == std::string::npos; };
  std::vector<std::string> open;
  auto at = svg.cbegin() + static_cast<long>(std::min(declaration.size(), svg.size()));
  std::smatch m;
  while (std::regex_search(at, svg.cend(), m, tag)) {
    EXPECT_TRUE(blank(std::string(at, at + m.position(0)))) << "stray text before " << m.str(0);
    at += m.position(0) + m.length(0);
    if (m[1] == "/") {
      EXPECT_FALSE(open.empty()) << "closing " << m[2] << " without opening";
      if (open.empty()) break;
      EXPECT_EQ(open.back(), m[2]);
      open.pop_back();
      continue;
    }
    EXPECT_TRUE(!open.empty() || (elements.empty() && m[2] == "svg")) << m[2] << " outside the root";
    Element e{m[2], {}};
    const std::string attributes = m[3];
    for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute), end; a != end; ++a)
      e.attributes[(*a)[1]] = (*a)[2];
    elements.push_back(std::move(e));
    if (m[4] != "/") open.push_back(m[2]);
  }
  EXPECT_TRUE(open.empty()) << "unclosed " << (open.empty() ? "" : open.back());
  EXPECT_TRUE(blank(std::string(at, svg.cend()))) << "text after the root";
  return elements;
}

float number(const std::string& text) {
  float v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(ec == std::errc{} && end == text.data() + text.size()) << text;
  return v;
}

TEST(CliPlot, DrawsTheLastRunOfTheLastFile) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  const CliRun run =
      runCli(dir.path(), {"--json", "--plot", "pic.svg", "-L", "60", "-n", "2", "--seed", "5", "a.txt", "b.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto last = nlohmann::json::parse(lines(run.out).at(1));
  const auto drawn = last["model2"]["runs"][1]["drawn"].get<std::int64_t>();

  // What the plot view was given in the last run.
  // b.txt is the second plot of the call: the seed of its place.
  const auto d = startDirect(dir.dir(), "b.txt", {{InputBox::Text1, "60"}, {InputBox::Text5, "2"}},
                             deadwood::seedOfPlace(5, 1));
  const auto& calls = d->window.calls;
  std::size_t lastClear = 0;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].op == "clear") lastClear = i;
  std::vector<Call> pieceLines;
  for (std::size_t i = lastClear; i < calls.size(); ++i)
    if (calls[i].op == "line" && !calls[i].colour) pieceLines.push_back(calls[i]);
  ASSERT_EQ(pieceLines.size(), static_cast<std::size_t>(2 * drawn));

  const std::vector<Element> svg = parseSvg(dir.read("pic.svg"));
  ASSERT_FALSE(svg.empty());
  EXPECT_EQ(svg[0].name, "svg");
  EXPECT_EQ(svg[0].attributes.at("viewBox"), "0 0 62 62");
  std::vector<Element> outlines, transects, plain;
  for (const Element& e : svg) {
    if (e.name == "path") outlines.push_back(e);
    if (e.name == "line") (e.attributes.contains("stroke") ? transects : plain).push_back(e);
  }
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].attributes.at("d"), "M0 0H60V60H0Z");
  ASSERT_EQ(transects.size(), 1u);
  EXPECT_EQ(transects[0].attributes,
            (std::map<std::string, std::string>{
                {"x1", "30"}, {"y1", "0"}, {"x2", "30"}, {"y2", "60"}, {"stroke", "#C80000"}}));

  // Tick, then piece, for every piece drawn, in drawing order and at the very coordinates.
  ASSERT_EQ(plain.size(), pieceLines.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const auto& a = plain[i].attributes;
    EXPECT_EQ(number(a.at("x1")), pieceLines[i].x1);
    EXPECT_EQ(number(a.at("y1")), pieceLines[i].y1);
    EXPECT_EQ(number(a.at("x2")), pieceLines[i].x2);
    EXPECT_EQ(number(a.at("y2")), pieceLines[i].y2);
  }
}

TEST(CliPlot, NoPictureWhenTheLastFileFails) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  const CliRun run = runCli(dir.path(), {"--plot", "pic.svg", "--seed", "5", "a.txt", "missing.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pic.svg"));
  EXPECT_NE(run.err.find("deadwood-cli: рисунок не записан: последний файл данных не обработан\n"),
            std::string::npos)
      << run.err;
}

// plots/*.txt run again with --results: its last name is the results file of
// the file before, passed by. The picture is of the last file estimated.
TEST(CliPlot, APassedByLastFileLeavesThePictureOfTheFileBefore) {
  for (const std::string jobs : {"1", "3"}) {
    SCOPED_TRACE("--jobs " + jobs);
    TempDir dir, alone;
    for (const TempDir* d : {&dir, &alone}) {
      d->write("a.txt", PlotA);
      d->write("b.txt", PlotB);
    }
    const CliRun run = runCli(dir.path(), {"--results", "--plot", "pic.svg", "-n", "2", "--seed", "5", "-j", jobs,
                                           "a.txt", "b.txt", "Carbon_b.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string second = std::to_string(deadwood::seedOfPlace(5, 1));
    ASSERT_EQ(runCli(alone.path(), {"--plot", "pic.svg", "-n", "2", "--seed", second, "b.txt"}).status, 0);
    EXPECT_EQ(dir.read("pic.svg"), alone.read("pic.svg"));
  }
}

TEST(CliPlot, AFileThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  const CliRun run = runCli(dir.path(), {"--plot", "no/such/folder/pic.svg", "--seed", "5", "a.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Файл данных: a.txt"), std::string::npos);
  EXPECT_EQ(run.err, "deadwood-cli: Не удалось записать рисунок в файл no/such/folder/pic.svg\n");
}

// A picture path that would overwrite something not ours is bad usage:
// exit status 2 before anything runs, nothing written.
struct PlotPathCase {
  std::string name;
  std::map<std::string, std::string> files;  // in the folder beforehand; "/" for a folder
  std::vector<std::string> args;
  std::string message;
};

void PrintTo(const PlotPathCase& c, std::ostream* os) { *os << c.name; }

const PlotPathCase plotPathCases[] = {
    // deadwood-cli --plot *.txt in a folder of a.txt and b.txt
    {"ShellPatternTakesADataFile", {{"a.txt", PlotA}, {"b.txt", PlotB}}, {"--plot", "a.txt", "b.txt"},
     "--plot: имя файла рисунка должно оканчиваться на .svg: a.txt"},
    {"NoExtension", {{"a.txt", PlotA}}, {"--plot", "picture", "a.txt"},
     "--plot: имя файла рисунка должно оканчиваться на .svg: picture"},
    {"OneOfTheDataFiles", {{"a.svg", PlotA}}, {"--plot", "a.svg", "a.svg"},
     "--plot: файл рисунка a.svg — один из файлов данных"},
    {"ADataFileByAnotherPath", {{"a.svg", PlotA}}, {"--plot", "./a.svg", "a.svg"},
     "--plot: файл рисунка ./a.svg — один из файлов данных"},
    // --results writes Carbon_a.svg during the run; the picture would replace it.
    {"TheResultsFileOfADataFile", {{"a.svg", PlotA}}, {"--plot", "Carbon_a.svg", "a.svg"},
     "--plot: файл рисунка Carbon_a.svg — файл результатов одного из файлов данных"},
    {"AnotherProgramsPicture",
     {{"a.txt", PlotA}, {"map.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n"}},
     {"--plot", "map.svg", "a.txt"},
     "--plot: файл map.svg уже есть и это не рисунок deadwood-cli; удалите его или выберите другое имя"},
    {"AFolder", {{"a.txt", PlotA}, {"pictures.svg", "/"}}, {"--plot", "pictures.svg", "a.txt"},
     "--plot: файл pictures.svg уже есть и это не рисунок deadwood-cli; удалите его или выберите другое имя"},
};

class CliPlotPath : public ::testing::TestWithParam<PlotPathCase> {};

TEST_P(CliPlotPath, IsRefusedAsBadUsageAndNothingIsWritten) {
  const PlotPathCase& c = GetParam();
  TempDir dir;
  for (const auto& [name, bytes] : c.files) {
    if (bytes == "/")
      std::filesystem::create_directory(dir.path() / name);
    else
      dir.write(name, bytes);
  }
  std::vector<std::string> args = c.args;
  args.insert(args.begin(), {"--results", "--seed", "5"});
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "deadwood-cli: " + c.message + "\nСправка: deadwood-cli --help\n");
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    const std::string name = entry.path().filename().string();
    ASSERT_TRUE(c.files.contains(name)) << "written: " << name;
    if (c.files.at(name) != "/") {
      EXPECT_EQ(dir.read(name), c.files.at(name)) << name;
    }
  }
  EXPECT_EQ(entries, c.files.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, CliPlotPath, ::testing::ValuesIn(plotPathCases),
                         [](const auto& info) { return info.param.name; });

TEST(CliPlotPath, ItsOwnPictureIsReplaced) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  ASSERT_EQ(runCli(dir.path(), {"--plot", "pic.svg", "--seed", "5", "a.txt"}).status, 0);
  const std::string first = dir.read("pic.svg");
  const CliRun again = runCli(dir.path(), {"--plot", "PIC.SVG", "--seed", "5", "b.txt"});
  ASSERT_EQ(again.status, 0) << again.err;
  const CliRun replaced = runCli(dir.path(), {"--plot", "pic.svg", "--seed", "5", "b.txt"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(dir.read("pic.svg"), first);
  EXPECT_EQ(dir.read("pic.svg"), dir.read("PIC.SVG"));
}

}  // namespace
}  // namespace deadwood::testing
