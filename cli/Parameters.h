#pragma once
// The parameter texts of the command line as numbers: read once, before any
// data file, by the rules of the window's boxes.

#include "deadwood/study/Parameters.h"

namespace deadwood::cli {

struct Options;
using study::Parameters;

// Throws Failure naming the option as the user knows it, e.g.
// «--length (-L): "abc" не является числом».
Parameters readParameters(const Options& options);

}  // namespace deadwood::cli
