#pragma once
// The cases of golden.json: data file, parameter texts, seed, and what an
// independent reference computed for them.

#include <nlohmann/json.hpp>

#include <string>

#include "RecordingWindow.h"
#include "deadwood/deadwood.h"

namespace deadwood::testing {

// The copy of the reference's folder kept with the tests.
inline const std::string GoldenDir = DEADWOOD_GOLDEN_DIR "/";

nlohmann::json goldenCases();

// Sets the window's boxes from a case's texts; the coefficients keep the
// window's defaults where the case names none.
void setInputs(RecordingWindow& window, const nlohmann::json& c);

// One Start on state through window with the case's inputs and seed, the data
// file read from the golden folder.
StartReport startCase(EstimateState& state, RecordingWindow& window, const nlohmann::json& c);

// Every value of a Start against expected, bit for bit: records, model 1,
// model 2, every run.
void expectSameResults(const StartReport& report, const nlohmann::json& expected);

}  // namespace deadwood::testing
