// Model 2's edge rule and its bootstrap interval, as deadwood-cli offers them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

// Long pieces on a short transect: the edge matters.
const std::string Plot = "Е,30,20,9\nЛ,24,18,12\nЕ,18,10,6.5\nЛ,40,30,14\nЕ,22,12,3\nЕ,26,20,8\n";

TEST(CliEdge, ClipIsTheWindowsModel2ByteForByte) {
  TempDir dir;
  dir.write("p.txt", Plot);
  const CliRun plain = runCli(dir.path(), {"--json", "--seed", "5", "-n", "3", "-L", "25", "p.txt"});
  const CliRun clip = runCli(dir.path(), {"--json", "--seed", "5", "-n", "3", "-L", "25", "--edge", "clip", "p.txt"});
  EXPECT_EQ(clip.status, 0);
  EXPECT_EQ(clip.out, plain.out);
}

TEST(CliEdge, TorusAndBufferAreTheirOwnModel2AndSaySo) {
  TempDir dir;
  dir.write("p.txt", Plot);
  const json clip = onlyObject(runCli(dir.path(), {"--json", "--seed", "5", "-n", "3", "-L", "25", "p.txt"}));
  for (const char* rule : {"torus", "buffer"}) {
    const json j = onlyObject(runCli(dir.path(), {"--json", "--seed", "5", "-n", "3", "-L", "25", "--edge", rule, "p.txt"}));
    EXPECT_EQ(j["parameters"]["edge"], rule);
    // The same records and seed: model 1 as it is, model 2 of the rule.
    EXPECT_EQ(j["model1"], clip["model1"]) << rule;
    EXPECT_NE(j["model2"]["carbon"], clip["model2"]["carbon"]) << rule;
    // Whole pieces or their parts inside, never the clipped deficit: more stock per crossing.
    EXPECT_GT(j["model2"]["carbon"].get<double>(), clip["model2"]["carbon"].get<double>()) << rule;
  }
  EXPECT_FALSE(clip["parameters"].contains("edge"));
}

// The replicates come from the plot's seed and their number: the same on one
// core or many, and again in a second call.
TEST(CliEdge, TheBootstrapIsTheSameOnEveryCoreAndHoldsTheEstimate) {
  TempDir dir;
  dir.write("p.txt", Plot);
  const std::vector<std::string> base{"--json", "--seed", "9", "-n", "4", "-L", "25", "--edge", "torus", "--bootstrap", "40"};
  auto one = base, four = base;
  one.insert(one.end(), {"--jobs", "1", "p.txt"});
  four.insert(four.end(), {"--jobs", "4", "p.txt"});
  const CliRun a = runCli(dir.path(), one), b = runCli(dir.path(), four);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  const json m2 = onlyObject(a)["model2"];
  EXPECT_EQ(m2["replicates"], 40);
  EXPECT_EQ(onlyObject(a)["parameters"]["bootstrap"], 40);
  for (const char* figure : {"carbon", "volume", "surface", "pieces"}) {
    const double estimate = m2[figure].get<double>(), low = m2["ci95"][figure][0].get<double>(),
                 high = m2["ci95"][figure][1].get<double>();
    EXPECT_GT(m2["se"][figure].get<double>(), 0) << figure;
    EXPECT_LT(low, estimate) << figure;
    EXPECT_GT(high, estimate) << figure;
    EXPECT_GT(low, 0) << figure;
  }
  const CliRun text = runCli(dir.path(), {"--seed", "9", "-n", "4", "-L", "25", "--edge", "torus", "--bootstrap", "40", "p.txt"});
  EXPECT_NE(text.out.find("95% ДИ углерода модели 2 (реплик: 40): от "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Край площади (--edge): тор"), std::string::npos) << text.out;
}

// The picture of a wrapped piece is its parts on the plot; a buffer's
// outline is drawn, and the picture widened to hold it.
TEST(CliEdge, ThePictureShowsTheRule) {
  TempDir dir;
  dir.write("p.txt", Plot);
  const auto coordinates = [](const std::string& svg, const char* attribute) {
    std::vector<double> out;
    for (std::size_t at = svg.find(attribute); at != std::string::npos; at = svg.find(attribute, at + 1))
      out.push_back(std::stod(svg.substr(at + std::string(attribute).size())));
    return out;
  };
  ASSERT_EQ(runCli(dir.path(), {"--seed", "5", "-L", "25", "--edge", "torus", "--plot", "t.svg", "p.txt"}).status, 0);
  const std::string torus = dir.read("t.svg");
  EXPECT_NE(torus.find("viewBox=\"0 0 27 27\""), std::string::npos);
  for (const char* a : {" x1=\"", " x2=\"", " y1=\"", " y2=\""})
    for (const double v : coordinates(torus, a)) {
      EXPECT_GE(v, 0) << a;
      EXPECT_LE(v, 25 + 1) << a;  // an end tick may stand out by its diameter
    }
  ASSERT_EQ(runCli(dir.path(), {"--seed", "5", "-L", "25", "--edge", "buffer", "--plot", "b.svg", "p.txt"}).status, 0);
  const std::string buffer = dir.read("b.svg");
  // The longest piece is 14 m, its length class 15: the plot widened by 15 m on every side.
  EXPECT_NE(buffer.find("viewBox=\"-15 -15 55 55\""), std::string::npos) << buffer.substr(0, 300);
  EXPECT_NE(buffer.find("<path d=\"M-15 -15H40V40H-15Z\"/>"), std::string::npos);
}

struct Refused {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class CliEdgeRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(CliEdgeRefused, NamesTheOptionAndWhatItTakes) {
  TempDir dir;
  dir.write("p.txt", Plot);
  std::vector<std::string> args = GetParam().args;
  args.push_back("p.txt");
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliEdgeRefused,
    ::testing::Values(Refused{"UnknownRule", {"--edge", "square"}, "--edge: \"square\" — нет такого правила: clip, torus или buffer"},
                      Refused{"OneReplicate", {"--bootstrap", "1"}, "--bootstrap: \"1\" не является целым числом от 2 до 100000"},
                      Refused{"NotANumber", {"--bootstrap", "many"}, "--bootstrap: \"many\" не является целым числом от 2 до 100000"},
                      Refused{"TooMany", {"--bootstrap", "100001"}, "--bootstrap: \"100001\" не является целым числом от 2 до 100000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood::testing
