#pragma once
// The window's way to the same results: Start called directly with the
// recording window, for the command line's output to be compared with.

#include <memory>
#include <stdexcept>

#include "RecordingWindow.h"
#include "deadwood/deadwood.h"

namespace deadwood::testing {

struct Direct {
  EstimateState state;
  RecordingWindow window;
  StartReport report;
};

inline std::unique_ptr<Direct> startDirect(const std::string& dataDir, const std::string& name,
                                           const std::map<InputBox, std::string>& inputs, std::uint32_t seed,
                                           bool check = false, const std::string& separator = ".") {
  auto d = std::make_unique<Direct>();
  for (const auto& [box, text] : inputs) d->window.inputs[box] = text;
  d->window.inputs[InputBox::Text4] = name;
  d->window.check = check;
  StartSettings settings;
  settings.dataDir = dataDir;
  settings.decimalSeparator = separator;
  settings.seed = seed;
  d->report = Start(d->state, d->window, settings);
  return d;
}

// The message Start refuses the file with.
inline std::string startFailure(const std::string& dataDir, const std::string& name,
                                const std::map<InputBox, std::string>& inputs, std::uint32_t seed) {
  try {
    startDirect(dataDir, name, inputs, seed);
  } catch (const std::exception& e) {
    return e.what();
  }
  throw std::logic_error("Start did not fail for " + name);
}

}  // namespace deadwood::testing
