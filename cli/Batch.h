#pragma once
// Every data file of the command line, each as one Start on a fresh state.

#include <cstdio>
#include <string>

#include "Options.h"

namespace deadwood::cli {

// Writes each file's result (or its error) to out as soon as it is known, the
// errors also to err. Returns the exit status: 0 when every file succeeded, 1
// when any failed (also when the picture could not be written).
int runBatch(const Options& options, const std::string& decimalSeparator, std::FILE* out, std::FILE* err,
             bool progressOnErr);

}  // namespace deadwood::cli
