#include <gtest/gtest.h>

#include "GoldenCase.h"

namespace deadwood::testing {
namespace {

std::vector<nlohmann::json> cases() {
  const nlohmann::json all = goldenCases().at("cases");
  return {all.begin(), all.end()};
}

std::string caseName(const nlohmann::json& c) {
  std::string name = c.at("file").get<std::string>();
  name = name.substr(0, name.find('.'));
  name += "_L" + c.at("length").get<std::string>() + "_runs" + c.at("runs").get<std::string>() + "_seed" +
          std::to_string(c.at("seed").get<std::uint32_t>());
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

class GoldenResults : public ::testing::TestWithParam<nlohmann::json> {};

// Results an independent reference computed, with correctly rounded directions.
TEST_P(GoldenResults, AreReproducedBitForBit) {
  EstimateState state;
  RecordingWindow window;
  expectSameResults(startCase(state, window, GetParam()), GetParam().at("expected"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenResults, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return caseName(info.param); });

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
