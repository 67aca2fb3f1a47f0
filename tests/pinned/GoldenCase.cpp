#include "GoldenCase.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace deadwood::testing {
namespace {

std::string exact(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g (%a)", v, v);
  return buf;
}

void expectSame(double actual, const nlohmann::json& expected, const std::string& what) {
  const double e = expected.get<double>();
  EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(e))
      << what << ": " << exact(actual) << ", expected " << exact(e);
}

}  // namespace

nlohmann::json goldenCases() {
  std::ifstream in(GoldenDir + "golden.json", std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + GoldenDir + "golden.json");
  return nlohmann::json::parse(in);
}

void setInputs(RecordingWindow& window, const nlohmann::json& c) {
  window.inputs[InputBox::Text4] = c.at("file").get<std::string>();
  window.inputs[InputBox::Text1] = c.at("length").get<std::string>();
  window.inputs[InputBox::Text5] = c.at("runs").get<std::string>();
  if (c.contains("conifer")) window.inputs[InputBox::Text2] = c["conifer"].get<std::string>();
  if (c.contains("deciduous")) window.inputs[InputBox::Text3] = c["deciduous"].get<std::string>();
  if (c.contains("carbon_fraction")) window.inputs[InputBox::Text8] = c["carbon_fraction"].get<std::string>();
}

StartReport startCase(EstimateState& state, RecordingWindow& window, const nlohmann::json& c) {
  setInputs(window, c);
  window.recordDrawing = false;
  StartSettings settings;
  settings.dataDir = GoldenDir;
  settings.seed = c.at("seed").get<std::uint32_t>();
  return Start(state, window, settings);
}

void expectSameResults(const StartReport& report, const nlohmann::json& expected) {
  const FinalResults& f = report.results;
  EXPECT_EQ(f.records, expected.at("records").get<std::int64_t>()) << "records";
  const nlohmann::json& m1 = expected.at("model1");
  expectSame(f.carbon1, m1.at("carbon"), "model 1 carbon");
  expectSame(f.pieces1, m1.at("pieces"), "model 1 pieces");
  const nlohmann::json& m2 = expected.at("model2");
  expectSame(f.carbon2, m2.at("carbon"), "model 2 carbon");
  expectSame(f.volume2, m2.at("volume"), "model 2 volume");
  expectSame(f.surface2, m2.at("surface"), "model 2 surface");
  expectSame(f.pieces2, m2.at("pieces"), "model 2 pieces");
  const nlohmann::json& runs = m2.at("runs");
  ASSERT_EQ(report.runs.size(), runs.size()) << "runs";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RunRecord& r = report.runs[i];
    const std::string run = "run " + std::to_string(i + 1) + " ";
    expectSame(r.carbon, runs[i].at("carbon"), run + "carbon");
    expectSame(r.volume, runs[i].at("volume"), run + "volume");
    expectSame(r.surface, runs[i].at("surface"), run + "surface");
    expectSame(r.pieces, runs[i].at("pieces"), run + "pieces");
    EXPECT_EQ(r.drawn, runs[i].at("drawn").get<std::int64_t>()) << run << "pieces drawn";
  }
}

}  // namespace deadwood::testing
