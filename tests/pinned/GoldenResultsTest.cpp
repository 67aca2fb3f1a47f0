#include <gtest/gtest.h>

#include "GoldenCase.h"

namespace deadwood::testing {
namespace {

std::string caseName(const nlohmann::json& c) {
  std::string name = c.at("file").get<std::string>();
  name = name.substr(0, name.find('.'));
  name += "_L" + c.at("length").get<std::string>() + "_runs" + c.at("runs").get<std::string>() + "_seed" +
          std::to_string(c.at("seed").get<std::uint32_t>());
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

struct Case {
  std::string name;
  nlohmann::json json;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
  const nlohmann::json all = goldenCases();
  std::vector<Case> out;
  for (const nlohmann::json& c : all.at("cases")) out.push_back({caseName(c), c});
  return out;
}

class GoldenResults : public ::testing::TestWithParam<Case> {};

// Results an independent reference computed, with correctly rounded directions.
TEST_P(GoldenResults, AreReproducedBitForBit) {
  EstimateState state;
  RecordingWindow window;
  expectSameResults(startCase(state, window, GetParam().json), GetParam().json.at("expected"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenResults, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// The second Start begins with the piece the first left behind.
TEST(GoldenTwoStarts, SecondStartOnTheSameStateIsReproducedBitForBit) {
  const nlohmann::json pair = goldenCases().at("two_starts");
  EstimateState state;
  RecordingWindow first;
  startCase(state, first, pair.at("first"));
  RecordingWindow second;
  expectSameResults(startCase(state, second, pair.at("second")), pair.at("second").at("expected"));
}

}  // namespace
}  // namespace deadwood::testing
