// deadwood-cli: the estimate of the window for a batch of data files, with
// results for scripts (JSON Lines) and a reproducible seed.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <new>
#include <sstream>

#include "Batch.h"
#include "CheckedOutput.h"
#include "DecimalSeparator.h"
#include "Options.h"
#include "deadwood/OutputGuard.h"

int main(int argc, char** argv) {
  deadwood::guardProcessOutput();
  std::setlocale(LC_ALL, "");
  try {
    // --help and --version are output as well, and checked as such.
    std::ostringstream answer;
    const auto parsed = deadwood::cli::parseOptions(argc, argv, answer, std::cerr);
    deadwood::cli::CheckedOutput output(stdout, stderr);
    output.write(answer.str());
    if (output.failed()) return 1;
    if (!parsed.options) return parsed.exitCode;
    return deadwood::cli::runBatch(*parsed.options, deadwood::cli::localeDecimalSeparator(), stdout, stderr,
                                   isatty(STDERR_FILENO) == 1);
  } catch (const std::bad_alloc&) {
    std::fputs("deadwood-cli: недостаточно памяти\n", stderr);
    return 1;
  }
}
