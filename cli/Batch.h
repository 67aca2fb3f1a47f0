#pragma once
// Every data file of the command line, each as one Start on a fresh state.

#include <cstdio>
#include <string>

#include "Options.h"

namespace deadwood::cli {

// Writes each file's result (or its error) to out, the errors also to err, in
// the order of the files, each as soon as it and those before it are known.
// Files are estimated on options.jobs threads at a time; the outputs are
// those of one file after the other. Returns the exit status: 0 when every file succeeded, 1
// when any failed (also when the picture could not be written), 128 + the
// signal when Ctrl-C or a termination request stopped it (catchInterrupts).
// The default of --jobs: the number of cores.
unsigned defaultJobs();

int runBatch(const Options& options, const std::string& decimalSeparator, std::FILE* out, std::FILE* err,
             bool progressOnErr);

}  // namespace deadwood::cli
